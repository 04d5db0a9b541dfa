/*
 * Gives a variable's documentation its public getters and setters, each of which passes one field
 * to the implementation. Three macros generate the pairs by kind: plain texts and dates are
 * addressed by a field constant through the implementation's Text and Date accessors, and linked
 * texts through LinkedText. The universe, version and keywords are whole objects held by the
 * implementation and reached by reference.
 */
#include "study/variables/VariableDocumentation.h"

#include "study/variables/VariableDocumentationImpl.h"

namespace Dravono {

using DravonoImpl::TVariableDocumentationImpl;

TVariableDocumentation::TVariableDocumentation(TVariableDocumentationImpl* Impl) : MImpl(Impl) {}
TVariableDocumentation::~TVariableDocumentation() = default;

// Name is the public suffix and Field the implementation's constant. The getter copies the stored
// text out, and the setter leaves storage and any change notice to SetText.
#define DOCUMENTATION_TEXT(Name, Field)                                                                          \
    TUnicode TVariableDocumentation::Get##Name() const { return *MImpl->Text(TVariableDocumentationImpl::Field); } \
    void TVariableDocumentation::Set##Name(const TUnicode& Value) {                                              \
        MImpl->SetText(TVariableDocumentationImpl::Field, Value);                                                \
    }
// Each line makes one pair, e.g. Imputation with IMPUTATION gives GetImputation and SetImputation.
DOCUMENTATION_TEXT(Imputation, IMPUTATION)
DOCUMENTATION_TEXT(Security, SECURITY)
DOCUMENTATION_TEXT(RespUnit, RESP_UNIT)
DOCUMENTATION_TEXT(AnlysUnit, ANLYS_UNIT)
DOCUMENTATION_TEXT(PreQuest, PRE_QUEST)
DOCUMENTATION_TEXT(LitQuest, LIT_QUEST)
DOCUMENTATION_TEXT(PostQuest, POST_QUEST)
DOCUMENTATION_TEXT(IntrvInstr, INTRV_INSTR)
DOCUMENTATION_TEXT(UndocCodes, UNDOC_CODES)
DOCUMENTATION_TEXT(TotalResp, TOTAL_RESP)
DOCUMENTATION_TEXT(Text, TEXT)
DOCUMENTATION_TEXT(CodingInstr, CODING_INSTR)
#undef DOCUMENTATION_TEXT

#define DOCUMENTATION_DATE(Name, Field)                                                                                \
    Utils::TDate TVariableDocumentation::Get##Name() const { return *MImpl->Date(TVariableDocumentationImpl::Field); } \
    void TVariableDocumentation::Set##Name(const Utils::TDate& Value) {                                                \
        MImpl->SetDate(TVariableDocumentationImpl::Field, Value);                                                      \
    }
DOCUMENTATION_DATE(EmbargoDate, EMBARGO_DATE)
DOCUMENTATION_DATE(StdCatsDate, STD_CATS_DATE)
#undef DOCUMENTATION_DATE

// Getters hand out stand-alone copies; the setters assign to the held linked
// text, which tells this documentation of the change.
#define DOCUMENTATION_LINKED(Name, Field)                                                                    \
    TLinkedText TVariableDocumentation::Get##Name() const {                                                  \
        return MImpl->LinkedText(TVariableDocumentationImpl::Field);                                         \
    }                                                                                                        \
    void TVariableDocumentation::Set##Name(const TLinkedText& Value) {                                       \
        MImpl->LinkedText(TVariableDocumentationImpl::Field) = Value;                                        \
    }
DOCUMENTATION_LINKED(Embargo, EMBARGO)
DOCUMENTATION_LINKED(StdCats, STD_CATS)
DOCUMENTATION_LINKED(Notes, NOTES)
#undef DOCUMENTATION_LINKED

const TUniverse& TVariableDocumentation::GetUniverse() const { return MImpl->Universe(); }
// The version is the only part here with a writable getter, and changes made through it go
// straight to the implementation's object.
const TVersion& TVariableDocumentation::GetVersion() const { return MImpl->Version(); }
TVersion& TVariableDocumentation::GetVersion() { return MImpl->Version(); }
// Keywords, like the universe, are read-only here and can be replaced only as a whole through the
// setter.
const TKeywords& TVariableDocumentation::GetKeywords() const { return MImpl->Keywords(); }

// Copies the universe in, then calls Changed itself so that this documentation learns of the
// change.
void TVariableDocumentation::SetUniverse(const TUniverse& Value) {
    MImpl->Universe() = Value;
    MImpl->Changed();
}

void TVariableDocumentation::SetKeywords(const TKeywords& Value) { MImpl->Keywords() = Value; }

} // namespace Dravono
