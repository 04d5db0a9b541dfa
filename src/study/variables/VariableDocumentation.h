#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"
#include "study/variables/Universe.h"
#include "study/docs/Version.h"

#include <memory>

namespace DravonoImpl {
class TVariableDocumentationImpl;
}

namespace Dravono {

// A variable's documentation (the VarDoc element): question texts,
// instructions, units, notes, universe, concepts, embargo, standard
// categories and a version statement. Read from its element on the first
// request for any field; setters act only when a value differs (except the
// universe, the linked texts and the keywords, which always notify).
class TVariableDocumentation : public TCopyProtected {
public:
    explicit TVariableDocumentation(DravonoImpl::TVariableDocumentationImpl* Impl);
    ~TVariableDocumentation() override;

    TUnicode GetImputation() const;
    TUnicode GetSecurity() const;
    TUnicode GetRespUnit() const;
    TUnicode GetAnlysUnit() const;
    TUnicode GetPreQuest() const;
    TUnicode GetLitQuest() const;
    TUnicode GetPostQuest() const;
    TUnicode GetIntrvInstr() const;
    TUnicode GetUndocCodes() const;
    TUnicode GetTotalResp() const;
    TUnicode GetText() const;
    TUnicode GetCodingInstr() const;
    Utils::TDate GetEmbargoDate() const;
    Utils::TDate GetStdCatsDate() const;
    TLinkedText GetEmbargo() const;
    TLinkedText GetStdCats() const;
    TLinkedText GetNotes() const;
    const TUniverse& GetUniverse() const;
    const TVersion& GetVersion() const;
    TVersion& GetVersion();
    const TKeywords& GetKeywords() const;

    void SetImputation(const TUnicode& Value);
    void SetSecurity(const TUnicode& Value);
    void SetRespUnit(const TUnicode& Value);
    void SetAnlysUnit(const TUnicode& Value);
    void SetPreQuest(const TUnicode& Value);
    void SetLitQuest(const TUnicode& Value);
    void SetPostQuest(const TUnicode& Value);
    void SetIntrvInstr(const TUnicode& Value);
    void SetUndocCodes(const TUnicode& Value);
    void SetTotalResp(const TUnicode& Value);
    void SetText(const TUnicode& Value);
    void SetCodingInstr(const TUnicode& Value);
    void SetEmbargoDate(const Utils::TDate& Value);
    void SetStdCatsDate(const Utils::TDate& Value);
    void SetUniverse(const TUniverse& Value);
    void SetEmbargo(const TLinkedText& Value);
    void SetStdCats(const TLinkedText& Value);
    void SetNotes(const TLinkedText& Value);
    void SetKeywords(const TKeywords& Value);

    DravonoImpl::TVariableDocumentationImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TVariableDocumentationImpl> MImpl;
};

} // namespace Dravono
