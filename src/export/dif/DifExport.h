#pragma once

#include "export/Export.h"
#include "export/OutputFile.h"

#include <string>

namespace KVTstatExport {

// Writes a DIF file: the header items (TABLE, VECTORS, TUPLES, per variable a
// LABEL item and one COMMENT item per line of its documentation and value
// labels, DATA), then one tuple per case and the end-of-data marker. Every
// item and value takes its two or three lines, each ending in CR LF. Strings
// stand in double quotes, with quotes inside doubled; line breaks inside them
// become blanks. Texts are written in Windows-1252, "?" for a character it
// lacks: DIF cannot name its encoding, and the spreadsheets that open it read
// a single-byte code page.
class EXPORT_DIF : public EXPORT {
public:
    static constexpr std::int32_t NamesLine = 0x4000;
    static constexpr std::int32_t LabelsLine = 0x8000;

    EXPORT_DIF(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
               const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_DIF() override;

protected:
    void Reset() override;
    int OpenOutput() override;
    int WriteHeader() override;
    int AfterHeader() override;
    int BeginCase() override;
    int EndCase() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int AfterData() override;
    int CloseOutput() override;
    std::string OutputFailureText() const override { return MOut.FailureText(); }

private:
    void Line(const std::string& text);
    void Item(const char* topic, const std::string& numbers, const std::string& text);
    void StringValue(const char* text, std::size_t length);

    TOutputFile MOut;
    bool MNamesLine;
    bool MLabelsLine;
    bool MCreated = false;
};

// Text as a DIF string: in Windows-1252, in double quotes, quotes inside
// doubled, control characters as blanks.
std::string DifString(const std::string& text);

} // namespace KVTstatExport
