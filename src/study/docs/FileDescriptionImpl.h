/*
 * Declares the implementation of the FileDesc part, whose owner is an ADatasetPartsOwner. It
 * inherits a link manager, a parts manager for TVersion, and the documentation-part base that
 * keeps the source and cached built elements. Getters return references to the stored members.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/FileDescription.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"
#include "study/docs/VersionImpl.h"

#include <memory>

namespace DravonoImpl {

// The TVersion parts manager base is the one ReadMembers uses to make the version sub-part.
class TFileDescriptionImpl : public TLinkManager,
                             public TPartsManager<Dravono::TVersion, TVersionImpl>,
                             public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TFileDescriptionImpl(ADatasetPartsOwner* owner);
    // Reads the FileDesc element, which the part takes over.
    TFileDescriptionImpl(ADatasetPartsOwner* owner, XML::TElement* element);
    ~TFileDescriptionImpl() override;

    // This class offers a getter but no setter for the file name. Its only source is the FileName
    // element read from the source.
    const TUnicode& GetFileName() const { return MFileName; }
    const Dravono::TLinkedText& GetFileContents() const { return *MFileContents; }
    const Dravono::TLinkedText& SetFileContents(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetProductionPlace() const { return *MProductionPlace; }
    const Dravono::TLinkedText& SetProductionPlace(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetProcessingChecks() const { return *MProcessingChecks; }
    const Dravono::TLinkedText& SetProcessingChecks(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetProcessingStatus() const { return *MProcessingStatus; }
    const Dravono::TLinkedText& SetProcessingStatus(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetMissingData() const { return *MMissingData; }
    const Dravono::TLinkedText& SetMissingData(const Dravono::TLinkedText& value);
    const Dravono::TVersion& GetVersion() const { return *MVersion; }
    Dravono::TVersion& GetVersion() { return *MVersion; }
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    // Drops the cached element and calls FileDescriptionChanged on the owner, if any.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Stays null until a constructor has finished reading the members.
    ADatasetPartsOwner* MOwner = nullptr;
    // Empty text means the file name neither counts as content nor is written.
    TUnicode MFileName;
    // The linked texts come from ReadLinkedText. Getters and the content test dereference these
    // pointers without checks.
    std::unique_ptr<Dravono::TLinkedText> MFileContents;
    std::unique_ptr<Dravono::TLinkedText> MProductionPlace;
    std::unique_ptr<Dravono::TLinkedText> MProcessingChecks;
    std::unique_ptr<Dravono::TLinkedText> MProcessingStatus;
    std::unique_ptr<Dravono::TLinkedText> MMissingData;
    // Holds the sub-part returned by CreatePart for the detached Version child.
    std::unique_ptr<Dravono::TVersion> MVersion;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
