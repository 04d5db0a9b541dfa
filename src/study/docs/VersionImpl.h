/*
 * Declares the implementation behind the public version handle, combining link handling with the
 * shared documentation-part behaviour. The linked texts are owned through unique_ptr and filled by
 * ReadMembers in both constructors. Type, affiliation and date are held by value, so their getters
 * return references to the members themselves.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"
#include "study/docs/Version.h"

#include <memory>

namespace DravonoImpl {

class TVersionImpl : public TLinkManager, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TVersionImpl(APartOwner* owner);
    // Reads the Version element, which the part takes over.
    TVersionImpl(APartOwner* owner, XML::TElement* element);
    ~TVersionImpl() override;

    const Dravono::TLinkedText& GetText() const { return *MText; }
    const Dravono::TLinkedText& SetText(const Dravono::TLinkedText& value);
    const TUnicode& GetType() const { return MType; }
    void SetType(const TUnicode& value);
    const Utils::TDate& GetDate() const { return MDate; }
    void SetDate(const Utils::TDate& value);
    const Dravono::TLinkedText& GetResponsibility() const { return *MResponsibility; }
    const Dravono::TLinkedText& SetResponsibility(const Dravono::TLinkedText& value);
    const TUnicode& GetAffiliation() const { return MAffiliation; }
    void SetAffiliation(const TUnicode& value);
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Null until the constructors finish reading.
    APartOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TLinkedText> MText;
    // Compared with the new value in SetType. An empty value does not count as content.
    TUnicode MType;
    // Held by value, and only a date with a year counts as content.
    Utils::TDate MDate;
    std::unique_ptr<Dravono::TLinkedText> MResponsibility;
    TUnicode MAffiliation;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
