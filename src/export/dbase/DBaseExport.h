#pragma once

#include "export/Export.h"
#include "export/OutputFile.h"

#include <string>

namespace KVTstatExport {

// Writes a dBase III table (version byte 3, no memo file): fields named V1,
// V2, ... by variable position, numbers as "N" fields with the variable's
// decimals, texts and dates as "C" fields. Numeric fields are widened to hold
// the values (up to 20 characters), and lose decimals where the smallest or
// largest value would not fit 20 characters with them; a value too large for
// its field goes in exponent notation ("1.0e+308"), and one that does not fit
// even so is written as asterisks and the export ends with code 102 after the
// file is complete.
// Texts are written in Windows-1252, which the header's language driver says;
// "?" stands for a character the code page lacks.
// Text fields hold at most 254 bytes, cut after the conversion. A table with more than 2046 fields or
// records longer than 65535 bytes is refused (102) before the file is created.
class EXPORT_DBASE : public EXPORT {
public:
    static constexpr std::uint32_t MaxFields = 2046;
    static constexpr std::uint32_t MaxRecordLength = 65535;
    static constexpr std::uint32_t MaxNumericWidth = 20;
    static constexpr std::uint32_t MaxCharacterWidth = 254;
    static constexpr int LimitExceeded = 102;
    // The header's language-driver byte (offset 29) for Windows-1252 (ANSI).
    static constexpr unsigned char LanguageDriverWindows1252 = 0x57;

    EXPORT_DBASE(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                 const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_DBASE() override;

    // Why a table cannot hold that many variables as fields; empty when it can.
    static std::string VariableCountRefusal(std::uint64_t variables);

protected:
    int OpenOutput() override;
    int WriteHeader() override;
    int BeginCase() override;
    int EndCase() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int CloseOutput() override;
    std::string OutputFailureText() const override { return MOut.FailureText(); }

private:
    void FitNumericWidths();
    void PutText(const char* text, std::size_t length);

    TOutputFile MOut;
    std::string MNumber;
    std::uint32_t MRecordLength = 1;
    bool MCreated = false;
    bool MClosed = false;
    std::string MOverflow; // what the first value too wide for its field was
};

} // namespace KVTstatExport
