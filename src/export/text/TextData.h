#pragma once

#include "export/Export.h"
#include "export/OutputFile.h"

#include <cstring>
#include <string>
#include <vector>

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
    int WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int EndCase() override;
    int CloseOutput() override;
    std::string OutputFailureText() const override { return MOut.FailureText(); }

private:
    // Room for Size more characters at the end of the line: write the field
    // there, then EndField with the end of what was written.
    char* FieldRoom(std::size_t size) {
        if (static_cast<std::size_t>(MLineLimit - MLineEnd) < size + sizeof MDelimiter)
            GrowLine(size + sizeof MDelimiter);
        return MLineEnd;
    }
    // Every field is followed by the delimiter; EndCase takes the line's last
    // one back, so that only fields are separated.
    void EndField(char* end) {
        std::memcpy(end, MDelimiter, sizeof MDelimiter);
        MLineEnd = end + MDelimiterLength;
    }
    void GrowLine(std::size_t room);
    void PutField(const char* text, std::size_t length);
    int WriteHeaderLine(bool labels);

    char MDelimiter[2] = {};
    std::size_t MDelimiterLength;
    bool MNamesLine;
    bool MLabelsLine;
    bool MCreated = false;
    // The line being written, up to MLineEnd, handed to the file whole at its
    // end, so that a value costs a few stores and no string growth.
    std::vector<char> MLine;
    char* MLineEnd = nullptr;
    char* MLineLimit = nullptr;
    TOutputFile MOut;
};

} // namespace KVTstatExport
