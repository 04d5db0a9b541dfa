#pragma once

#include "kvtstat/Date.h"

#include <string>

namespace KVTstat {

class TKeywords;
class TLinkedText;
class TUniverse;
class TVariableDocumentationImpl;
class TVersion;

// The documentation of one stored variable: question texts, instructions,
// units, universe, concepts, embargo and notes, stored as one "VarDoc"
// element. The variable owns it and hands it out.
class TVariableDocumentation {
public:
    explicit TVariableDocumentation(TVariableDocumentationImpl* impl);
    ~TVariableDocumentation();
    TVariableDocumentation(const TVariableDocumentation&) = delete;
    // Takes over every value of the other and what it kept of its element;
    // the variable hears of it, also when nothing differed.
    TVariableDocumentation& operator=(const TVariableDocumentation& other);

    void SetImputation(const std::string& text);
    void SetSecurity(const std::string& text);
    void SetEmbargo(const TLinkedText& embargo);
    void SetEmbargoDate(const TDate& date);
    void SetRespUnit(const std::string& text);
    void SetAnlysUnit(const std::string& text);
    void SetPreQuest(const std::string& text);
    void SetLitQuest(const std::string& text);
    void SetPostQuest(const std::string& text);
    void SetIntrvInstr(const std::string& text);
    void SetUndocCodes(const std::string& text);
    void SetUniverse(const TUniverse& universe);
    void SetTotalResp(const std::string& text);
    void SetText(const std::string& text);
    void SetStdCats(const TLinkedText& stdCats);
    void SetStdCatsDate(const TDate& date);
    void SetCodingInstr(const std::string& text);
    void SetNotes(const TLinkedText& notes);

    std::string GetText() const;
    // The live parts: changing them changes the documentation.
    TVersion& GetVersion();
    const TVersion& GetVersion() const;
    TKeywords& GetKeywords();
    const TKeywords& GetKeywords() const;

    TVariableDocumentationImpl& GetImpl() const { return *MImpl; }

private:
    friend struct TPartAccess;
    TVariableDocumentationImpl* MImpl;
};

} // namespace KVTstat
