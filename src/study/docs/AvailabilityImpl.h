/*
 * Declares the Availability implementation: its owned media string and nested parts, the accessors
 * that the facade forwards to, and the hooks that TDocumentationPartImpl calls to test and write
 * content.
 */
#pragma once

#include "study/docs/Availability.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"

#include <memory>

namespace DravonoImpl {

class TAvailabilityImpl : public TLinkManager, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TAvailabilityImpl(APartOwner* owner);
    // Reads the Availability element, which the part takes over.
    TAvailabilityImpl(APartOwner* owner, XML::TElement* element);
    ~TAvailabilityImpl() override;

    // Returns a reference to the stored media string, which is valid only as long as the part
    // lives.
    const TUnicode& GetMedia() const { return MMedia; }
    void SetMedia(const TUnicode& value);
    // The non-const overloads let callers edit nested parts in place; the Set overloads instead
    // assign a value into the existing part.
    const Dravono::TStorageLocations& GetStorageLocations() const { return *MStorageLocations; }
    Dravono::TStorageLocations& GetStorageLocations() { return *MStorageLocations; }
    const Dravono::TStorageLocations& SetStorageLocations(const Dravono::TStorageLocations& value);
    const Dravono::TLinkedText& GetOriginatingArchive() const { return *MOriginatingArchive; }
    const Dravono::TLinkedText& SetOriginatingArchive(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetStatus() const { return *MStatus; }
    const Dravono::TLinkedText& SetStatus(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetExtent() const { return *MExtent; }
    const Dravono::TLinkedText& SetExtent(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetCompleteness() const { return *MCompleteness; }
    const Dravono::TLinkedText& SetCompleteness(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetFileCount() const { return *MFileCount; }
    const Dravono::TLinkedText& SetFileCount(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    // Overrides the base hook; SetMedia also calls it when the value differs.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Stays null until the constructor has read the members; Changed checks for this.
    APartOwner* MOwner = nullptr;
    // An empty media string counts as no content in MembersHaveContent.
    TUnicode MMedia;
    // Each part is owned here and created while reading; the setters only assign through the
    // pointers and never reseat them.
    std::unique_ptr<Dravono::TStorageLocations> MStorageLocations;
    std::unique_ptr<Dravono::TLinkedText> MOriginatingArchive;
    std::unique_ptr<Dravono::TLinkedText> MStatus;
    std::unique_ptr<Dravono::TLinkedText> MExtent;
    std::unique_ptr<Dravono::TLinkedText> MCompleteness;
    std::unique_ptr<Dravono::TLinkedText> MFileCount;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
