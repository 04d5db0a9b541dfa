/*
 * Declares the implementation of the DocDesc part, whose owner is an AStudyPartsOwner. It inherits
 * a link manager, a parts manager for TCitation, and the documentation-part base. The TCitation
 * parts manager serves both the main citation and the document source.
 */
#pragma once

#include "study/docs/CitationImpl.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"

#include <memory>

namespace DravonoImpl {

class TDocumentDescriptionImpl : public TLinkManager,
                                 public TPartsManager<Dravono::TCitation, TCitationImpl>,
                                 public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TDocumentDescriptionImpl(AStudyPartsOwner* owner);
    // Reads the DocDesc element, which the part takes over.
    TDocumentDescriptionImpl(AStudyPartsOwner* owner, XML::TElement* element);
    ~TDocumentDescriptionImpl() override;

    const Dravono::TCitation& GetCitation() const { return *MCitation; }
    Dravono::TCitation& GetCitation() { return *MCitation; }
    const Dravono::TLinkedText& GetGuide() const { return *MGuide; }
    const Dravono::TLinkedText& SetGuide(const Dravono::TLinkedText& value);
    const Dravono::TLinkedText& GetStatus() const { return *MStatus; }
    const Dravono::TLinkedText& SetStatus(const Dravono::TLinkedText& value);
    const Dravono::TCitation& GetDocSource() const { return *MDocSource; }
    Dravono::TCitation& GetDocSource() { return *MDocSource; }
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    // Drops the cached built element and calls DocumentDescriptionChanged on the owner, if any.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Stays null until a constructor has finished reading the members.
    AStudyPartsOwner* MOwner = nullptr;
    // Both citation pointers come from the same TCitation parts manager.
    std::unique_ptr<Dravono::TCitation> MCitation;
    // Holds the objects returned by ReadLinkedText. Getters dereference these pointers unchecked.
    std::unique_ptr<Dravono::TLinkedText> MGuide;
    std::unique_ptr<Dravono::TLinkedText> MStatus;
    std::unique_ptr<Dravono::TCitation> MDocSource;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
