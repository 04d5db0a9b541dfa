/*
 * Builds the document's "ID" strings. File, variable and group IDs are a prefix followed by a
 * decimal number, and IDList joins such IDs with blanks. The codeBook ID comes from the first
 * source that is still non-empty after MakeLegalID drops illegal bytes. It gets the prefix "ID"
 * when it could break XML ID rules or be mistaken for a file, variable or group ID.
 */
#include "ddi/Identifiers.h"

#include "foundation/FileName.h"
#include "study/Study.h"
#include "study/docs/Citation.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/StudyDescription.h"

namespace DDI {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "F12", "V7", "VG3": the forms of the document's other identifiers.
bool HasReferenceForm(const std::string& id) {
    // "VG" is tested before the single 'V', so "VG3" counts two prefix characters and its digits
    // start at index 2.
    std::size_t digits = 0;
    if (id.rfind("VG", 0) == 0)
        digits = 2;
    else if (!id.empty() && (id[0] == 'V' || id[0] == 'F'))
        digits = 1;
    else
        return false;
    // A bare prefix such as "V", "F" or "VG" has no digits, so it is kept as an ordinary
    // identifier.
    if (digits == id.size())
        return false;
    for (std::size_t i = digits; i < id.size(); ++i)
        if (!IsDigit(id[i]))
            return false;
    return true;
}

std::string CodeBookCandidate(const Dravono::TStudy& study) {
    auto idNo = [](const Dravono::TCitation& citation) {
        return citation.GetTitleStatement().GetIDNumber().GetValue();
    };
    // Each candidate is made legal before the empty test, so an IDNo made only of illegal bytes
    // falls through to the next source.
    std::string id = MakeLegalID(idNo(study.GetStudyDescription().GetCitation()));
    if (id.empty())
        id = MakeLegalID(idNo(study.GetDocumentDescription().GetCitation()));
    if (id.empty())
        id = MakeLegalID(study.GetDisplayFileName().GetName());
    return id;
}

} // namespace

std::string FileID(long long datasetID) { return "F" + std::to_string(datasetID); }
std::string VariableID(long long variableID) { return "V" + std::to_string(variableID); }
std::string GroupID(long long number) { return "VG" + std::to_string(number); }

std::string IDList(const std::vector<std::string>& ids) {
    std::string list;
    for (const std::string& id : ids) {
        if (!list.empty())
            list += ' ';
        list += id;
    }
    return list;
}

bool IsLegalIDChar(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

std::string MakeLegalID(const std::string& text) {
    std::string id;
    for (char c : text)
        if (IsLegalIDChar(static_cast<unsigned char>(c)))
            id += c;
    return id;
}

TUnicode GetCodeBookID(const Dravono::TStudy& study) {
    std::string id = CodeBookCandidate(study);
    if (id.empty())
        return TUnicode("MissingID");
    // Examples: "2019.1" becomes "ID2019.1", "V12" becomes "IDV12" and "VG3" becomes "IDVG3".
    // "Value" stays as it is, because 'a' is no digit after the 'V'.
    if (IsDigit(id[0]) || id[0] == '.' || id[0] == '-' || HasReferenceForm(id))
        id = "ID" + id;
    return TUnicode(id);
}

} // namespace DDI
