#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/ListParts.h"
#include "study/docs/PartsManager.h"
#include "study/variables/VariableDocumentation.h"

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TVariableImpl;
class TVersionImpl;

// The VarDoc element of a variable. Made from a stored element, it reads the
// element on the first request for a field, taking out what it knows; the
// rest is written back first when the element is rebuilt. Documentation that
// was never read is written back unchanged.
class TVariableDocumentationImpl : public TLinkManager,
                                   public TPartsManager<Dravono::TVersion, TVersionImpl>,
                                   public TPartsManager<Dravono::TKeywords, TKeywordsImpl>,
                                   public TDocumentationPartImpl {
public:
    // New, empty documentation; read from the start.
    explicit TVariableDocumentationImpl(TVariableImpl* Owner);
    // Takes the VarDoc element; it is read on the first request for a field.
    TVariableDocumentationImpl(TVariableImpl* Owner, XML::TElement* Element);
    ~TVariableDocumentationImpl() override;

    // Reads the element; once only.
    void Initialize();
    bool IsInitialized() const { return MInitialized; }

    // Drops the built element and, once read, tells the variable.
    void Changed() override;

    TUnicode* Text(int Field);
    Utils::TDate* Date(int Field);
    Dravono::TLinkedText& LinkedText(int Field);
    Dravono::TUniverse& Universe();
    Dravono::TVersion& Version();
    Dravono::TKeywords& Keywords();

    void SetText(int Field, const TUnicode& Value);
    void SetDate(int Field, const Utils::TDate& Value);

    // The twelve text fields, the two dates and the three linked texts, in
    // the order they are read and written.
    enum TTextField {
        IMPUTATION, SECURITY, RESP_UNIT, ANLYS_UNIT, PRE_QUEST, LIT_QUEST, POST_QUEST, INTRV_INSTR, UNDOC_CODES,
        TOTAL_RESP, TEXT, CODING_INSTR, TEXT_FIELD_COUNT
    };
    enum TDateField { EMBARGO_DATE, STD_CATS_DATE, DATE_FIELD_COUNT };
    enum TLinkedField { EMBARGO, STD_CATS, NOTES, LINKED_FIELD_COUNT };

private:
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;
    void Require() {
        if (!MInitialized)
            Initialize();
    }

    TVariableImpl* MOwner;
    bool MInitialized = false;
    TUnicode MTexts[TEXT_FIELD_COUNT];
    Utils::TDate MDates[DATE_FIELD_COUNT];
    Dravono::TUniverse MUniverse;
    std::unique_ptr<Dravono::TVersion> MVersion;
    std::unique_ptr<Dravono::TKeywords> MKeywords;
    std::unique_ptr<Dravono::TLinkedText> MLinked[LINKED_FIELD_COUNT];
};

} // namespace DravonoImpl
