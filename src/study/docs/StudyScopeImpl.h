/*
 * Declares the Scope part, which joins link handling, a keyword parts manager and the common
 * documentation part base. It owns its five members through unique pointers that ReadMembers fills
 * during construction. The getters dereference those pointers and so rely on ReadMembers having
 * set each one.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/ListParts.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"
#include "study/docs/StudyScope.h"

#include <memory>

namespace DravonoImpl {

class TStudyScopeImpl : public TLinkManager,
                        public TPartsManager<Dravono::TKeywords, TKeywordsImpl>,
                        public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TStudyScopeImpl(APartOwner* owner);
    // Reads the Scope element, which the part takes over.
    TStudyScopeImpl(APartOwner* owner, XML::TElement* element);
    ~TStudyScopeImpl() override;

    const Dravono::TKeywords& GetKeywords() const { return *MKeywords; }
    Dravono::TKeywords& GetKeywords() { return *MKeywords; }
    // Setters assign into the held object rather than replacing it, so references returned by the
    // getters stay valid; each setter returns that held object, not the argument.
    const Dravono::TKeywords& SetKeywords(const Dravono::TKeywords& value);
    const Dravono::TKeywords& GetTopicClassifications() const { return *MTopicClassifications; }
    Dravono::TKeywords& GetTopicClassifications() { return *MTopicClassifications; }
    const Dravono::TKeywords& SetTopicClassifications(const Dravono::TKeywords& value);
    const Dravono::TLinkedText& GetAbstract() const { return *MAbstract; }
    const Dravono::TLinkedText& SetAbstract(const Dravono::TLinkedText& value);
    const Dravono::TSummaryDataDescription& GetSummaryDataDescription() const { return *MSummaryDataDescription; }
    Dravono::TSummaryDataDescription& GetSummaryDataDescription() { return *MSummaryDataDescription; }
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Part that Changed notifies; it stays null until the constructor has read the members.
    APartOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TKeywords> MKeywords;
    std::unique_ptr<Dravono::TKeywords> MTopicClassifications;
    std::unique_ptr<Dravono::TLinkedText> MAbstract;
    std::unique_ptr<Dravono::TSummaryDataDescription> MSummaryDataDescription;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
