#pragma once

#include "export/Export.h"
#include "platform/stadev/StaDev.h"

#include <cstdint>
#include <string>
#include <vector>

namespace KVTstatExport {

// Writes a dataset as a Statistica data file through the file library of
// platform/stadev. Statistica columns are numeric: string values arrive as
// their recode codes, with the texts as value labels, and every missing value
// of a variable is written as the variable's one missing-data code.
class EXPORT_STATISTICA : public EXPORT {
public:
    // The most value labels a variable gets, and how many of them carry their long label.
    static constexpr int MaxValueLabels = 2200;
    static constexpr int MaxLongLabels = 720;
    static constexpr std::size_t LongLabelLength = 40;

    EXPORT_STATISTICA(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                      const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_STATISTICA() override;

    // Why a file cannot hold that many variables; empty when it can.
    static std::string VariableCountRefusal(std::uint64_t variables);

protected:
    int OpenOutput() override;
    int WriteHeader() override;
    int BeginCase() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int CloseOutput() override;

private:
    // Prepares the description's missing-data code and, for a string, its code labels.
    void PrepareDesc(std::uint32_t number, VarDesc& desc);
    void WriteValueLabels(std::uint32_t column, const VarDesc& desc);
    // Code 1 for a file the library did not create: its reason when it refused
    // the dataset, else the general failure of the creation.
    int RefusalFailure(std::uint32_t variables, std::uint32_t cases);

    StaDev::THandle MFile = 0;
    std::int16_t MStatus = 1;
    std::vector<std::uint32_t> MColumns;
    std::uint32_t MCase = 0;
};

} // namespace KVTstatExport
