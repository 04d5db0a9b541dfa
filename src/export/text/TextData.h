#pragma once

#include "export/Export.h"
#include "export/OutputFile.h"

#include <string>

namespace KVTstatExport {

// Writes the cases as delimited text: one line per case, the fields of the
// selected variables separated by a delimiter of at most two characters, after
// an optional line of names and one of labels. Numbers in their shortest exact
// form, system-missing as an empty field, dates as year[-month[-day]]. Texts are
// written whole; control characters in them (tabs, line ends) become blanks, so
// that a field never splits a line or a column.
class EXPORT_TEXTDATA : public EXPORT {
public:
    static constexpr std::int32_t NamesLine = 0x4000;
    static constexpr std::int32_t LabelsLine = 0x8000;

    EXPORT_TEXTDATA(const std::string& targetName, KVTstat::TDataset* dataset, const char* delimiter,
                    std::int32_t flags, const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_TEXTDATA() override;

protected:
    void Reset() override;
    int PrepareVarDescs() override;
    int OpenOutput() override;
    int WriteHeader() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int EndCase() override;
    int CloseOutput() override;

private:
    void Separate();
    int WriteHeaderLine(bool labels);

    std::string MDelimiter;
    bool MNamesLine;
    bool MLabelsLine;
    bool MLineStarted = false;
    bool MCreated = false;
    TOutputFile MOut;
};

} // namespace KVTstatExport
