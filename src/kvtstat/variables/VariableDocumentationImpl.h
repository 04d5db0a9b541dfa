#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/Date.h"
#include "kvtstat/docs/Keywords.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/variables/Universe.h"
#include "kvtstat/variables/VariableDocumentation.h"
#include "kvtstat/docs/Version.h"

#include <array>
#include <memory>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

class AVariableImpl;

// The documentation's values and its "VarDoc" element. Documentation read
// from a stored element reads it on first use only; until then the element
// is written back as it was. What the reading does not know stays in the
// element and is written ahead of the known values.
class TVariableDocumentationImpl : public TLinkManager, public TVersionsManager, public TKeywordsManager {
public:
    // The texts stored as character data of a child of that name, in the
    // order in which they are read and written.
    enum TTextField : int {
        Imputation,
        Security,
        RespUnit,
        AnlysUnit,
        PreQuest,
        LitQuest,
        PostQuest,
        IntrvInstr,
        UndocCodes,
        TotalResp,
        Text,
        CodingInstr,
        TextFieldCount
    };

    // New, empty documentation of the variable.
    explicit TVariableDocumentationImpl(AVariableImpl* owner);
    // Documentation over a stored "VarDoc" element, which it takes over on success.
    TVariableDocumentationImpl(AVariableImpl* owner, XML::TElement* element);
    ~TVariableDocumentationImpl() override;
    TVariableDocumentationImpl(const TVariableDocumentationImpl&) = delete;
    TVariableDocumentationImpl& operator=(const TVariableDocumentationImpl&) = delete;

    void Assign(const TVariableDocumentationImpl& other);

    void SetTextField(TTextField field, const TUnicode& text);
    TUnicode GetTextField(TTextField field) const;
    void SetEmbargo(const TLinkedText& embargo);
    void SetStdCats(const TLinkedText& stdCats);
    void SetNotes(const TLinkedText& notes);
    TLinkedText GetEmbargo() const;
    TLinkedText GetStdCats() const;
    TLinkedText GetNotes() const;
    void SetEmbargoDate(const TDate& date);
    void SetStdCatsDate(const TDate& date);
    TDate GetEmbargoDate() const;
    TDate GetStdCatsDate() const;
    void SetUniverse(const TUniverse& universe);
    const TUniverse& GetUniverse() const;
    TVersion& GetVersion();
    const TVersion& GetVersion() const;
    TKeywords& GetKeywords();
    const TKeywords& GetKeywords() const;

    bool IsInitialized() const { return MInitialized; }
    bool HasContent() const;
    // The element to store, owned by the documentation and kept until the
    // next change; null when there is nothing to store.
    XML::TElement* GetElement();
    void Changed() override;

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    // Reads the element once, on first use. A failure changes nothing, so the
    // next access reads the whole element again.
    void Initialize();
    // The documentation is never a const object itself; only its readers are const.
    void EnsureInitialized() const {
        if (!MInitialized)
            const_cast<TVariableDocumentationImpl*>(this)->Initialize();
    }
    void BuildElement();
    void SetDate(TDate& field, const TDate& date);

    AVariableImpl* MOwner;
    // Everything of the stored element that the reading did not consume.
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuilt;
    bool MInitialized = false;
    std::array<TUnicode, TextFieldCount> MTexts;
    TDate MEmbargoDate;
    TDate MStdCatsDate;
    TUniverse MUniverse;
    std::unique_ptr<TVersion> MVersion;
    std::unique_ptr<TKeywords> MKeywords;
    std::unique_ptr<TLinkedText> MEmbargo;
    std::unique_ptr<TLinkedText> MStdCats;
    std::unique_ptr<TLinkedText> MNotes;
};

} // namespace KVTstat
