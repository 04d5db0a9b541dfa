/*
 * Writes a DIF file through the base export's calls. WriteHeader puts out the TABLE, VECTORS and
 * TUPLES items and each selected variable's LABEL and COMMENT items. AfterHeader writes the DATA
 * item and, when asked, a first tuple of names or labels. Each case is then a BOT line pair with
 * one entry per value, and AfterData writes the EOD pair. Line and Item only append to MOut's
 * buffer, and MOut.Check runs after each variable's header items and at the end of each case. The
 * destructor removes a created file that the export did not complete.
 */
#include "export/dif/DifExport.h"

#include "export/ControlCharacters.h"
#include "export/text/NumberText.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"
#include "kvtstat/Date.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace KVTstatExport {

// Example: He said "hi" becomes "He said ""hi""", with the outer quotes added.
std::string DifString(const std::string& text) {
    std::string out = "\"";
    for (char c : Unicode::UTF8ToWindows1252(text)) {
        if (c == '"')
            out += "\"\"";
        else
            out += IsControlCharacter(static_cast<unsigned char>(c)) ? ' ' : c;
    }
    return out + "\"";
}

EXPORT_DIF::EXPORT_DIF(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                       const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection), MNamesLine((flags & NamesLine) != 0),
      MLabelsLine((flags & LabelsLine) != 0) {
    MSingleByteTexts = true;
}

void EXPORT_DIF::Reset() { MMinMaxWanted = false; }

EXPORT_DIF::~EXPORT_DIF() {
    RunIfNotRun();
    MOut.Close();
    if (MCreated && !Completed())
        RemoveOutputFiles();
}

void EXPORT_DIF::Line(const std::string& text) {
    MOut.Buffer().append(text);
    MOut.Buffer().append("\r\n");
}

void EXPORT_DIF::Item(const char* topic, const std::string& numbers, const std::string& text) {
    Line(topic);
    Line(numbers);
    Line(text);
}

int EXPORT_DIF::OpenOutput() {
    MCreated = true;
    return MOut.Open(TargetName().GetFullName());
}

int EXPORT_DIF::WriteHeader() {
    const bool headerTuple = MNamesLine || MLabelsLine;
    Item("TABLE", "0,1", "\"\"");
    Item("VECTORS", "0," + std::to_string(SelectedVarCount()), "\"\"");
    // There is one more tuple when AfterHeader writes a line of names or labels: 100 cases with
    // NamesLine give 0,101.
    Item("TUPLES", "0," + std::to_string(SelectedCaseCount() + (headerTuple ? 1 : 0)), "\"\"");
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        SetCurrent(n);
        const VarDesc& desc = CurrentDesc();
        // The vector number is the variable's position among all variables, not among the selected
        // ones, so unselected variables leave gaps.
        const std::string vector = std::to_string(n);
        Item("LABEL", vector + ",1", DifString(desc.Label));
        std::vector<std::string> comments(desc.DocTexts);
        KVTstat::TCategories categories = desc.GetCategories();
        if (categories.Count() > 0) {
            // A blank line, CATEGORIES and another blank line set the value labels off from the
            // documentation lines; each label line is the value, a blank and the label.
            comments.insert(comments.end(), {"", "CATEGORIES", ""});
            for (int i = 0; i < categories.Count(); ++i) {
                const KVTstat::TCategory& category = categories.Get(i);
                comments.push_back(category.GetValue() + " " + category.GetLabel().GetValue());
            }
        }
        for (std::size_t line = 0; line < comments.size(); ++line)
            Item("COMMENT", vector + "," + std::to_string(line + 1), DifString(comments[line]));
        // The header of a wide dataset runs to a hundred megabytes: written as it grows.
        if (int code = MOut.Check())
            return code;
    }
    return MOut.Check();
}

int EXPORT_DIF::AfterHeader() {
    Item("DATA", "0,0", "\"\"");
    // Without either flag no header tuple is written, which matches the TUPLES count.
    if (!MNamesLine && !MLabelsLine)
        return MOut.Check();
    BeginCase();
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        SetCurrent(n);
        // With both flags set, labels win over names.
        const std::string& text = MLabelsLine ? CurrentDesc().Label : CurrentDesc().Name;
        StringValue(text.data(), text.size());
        if (int code = MOut.Check())
            return code;
    }
    return MOut.Check();
}

int EXPORT_DIF::BeginCase() {
    Line("-1,0");
    Line("BOT");
    return 0;
}

int EXPORT_DIF::EndCase() { return MOut.Check(); }

int EXPORT_DIF::WriteNumeric(int, double value, bool missing) {
    if (missing) {
        Line("0,0");
        Line("NA");
        return 0;
    }
    // The entry is put together on the stack and appended once: this runs for every value.
    static constexpr char Head[] = "0,";
    static constexpr char Tail[] = "\r\nV\r\n";
    // The buffer is sized for both literals with their terminators plus NumberTextMax. Only 2 and
    // 5 characters of the literals are copied, so a value whose text is 3.5 yields 0,3.5 CR LF V
    // CR LF.
    char entry[sizeof Head + NumberTextMax + sizeof Tail];
    char* end = std::copy(Head, Head + 2, entry);
    end = PutNumber(end, value);
    end = std::copy(Tail, Tail + 5, end);
    MOut.Buffer().append(entry, static_cast<std::size_t>(end - entry));
    return 0;
}

void EXPORT_DIF::StringValue(const char* text, std::size_t length) {
    // A string value is the pair 1,0 followed by its quoted DifString text.
    Line("1,0");
    Line(DifString(std::string(text, length)));
}

int EXPORT_DIF::WriteString(int, const char* text, bool) {
    StringValue(text ? text : "", text ? std::strlen(text) : 0);
    return 0;
}

int EXPORT_DIF::WriteDate(int, const KVTstat::TDate& date) {
    const std::string text = date.ToString();
    StringValue(text.data(), text.size());
    return 0;
}

int EXPORT_DIF::AfterData() {
    Line("-1,0");
    Line("EOD");
    return 0;
}

// MOut.Close's code is the result; the destructor deletes the file only when the export did not
// complete.
int EXPORT_DIF::CloseOutput() { return MOut.Close(); }

} // namespace KVTstatExport
