/*
 * Declares the implementation behind the access-conditions part. It owns an availability part, a
 * use statement and a linked-text note, and it answers the owner-facing Changed call. It combines
 * TLinkManager with TDocumentationPartImpl and supplies the content check and the write step that
 * TDocumentationPartImpl calls for.
 */
#pragma once

#include "study/docs/AccessConditions.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"

#include <memory>

namespace DravonoImpl {

class TAccessConditionsImpl : public TLinkManager, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TAccessConditionsImpl(APartOwner* owner);
    // Reads the AccessConditions element, which the part takes over.
    TAccessConditionsImpl(APartOwner* owner, XML::TElement* element);
    ~TAccessConditionsImpl() override;

    // The reference getters dereference the owned parts with no check, so each pointer must be set
    // before any of them runs.
    const Dravono::TAvailability& GetAvailability() const { return *MAvailability; }
    Dravono::TAvailability& GetAvailability() { return *MAvailability; }
    const Dravono::TUseStatement& GetUseStatement() const { return *MUseStatement; }
    Dravono::TUseStatement& GetUseStatement() { return *MUseStatement; }
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    APartOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TAvailability> MAvailability;
    std::unique_ptr<Dravono::TUseStatement> MUseStatement;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
