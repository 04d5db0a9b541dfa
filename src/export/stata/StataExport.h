#pragma once

#include "export/stata/StataMissing.h"
#include "export/stata/StataWriter.h"

#include <string>
#include <vector>

namespace KVTstatExport {

// Writes a dataset as a Stata 8 data file (release 113). User-missing values
// become the extended missing values .a, .b, ... of their variable, and a
// report beside the file (extension "missRecode") lists each recoded value
// with its letter and label.
class EXPORT_STATA : public AStataWriter {
public:
    EXPORT_STATA(const std::string& targetName, KVTstat::TDataset* dataset, int version, std::int32_t flags,
                 const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_STATA() override;

    // The version argument; every version writes release 113.
    int Version() const { return MVersion; }
    // The recode table of variable Number, from 1.
    const AZmissing& RecodeTable(std::uint32_t number) const { return MRecodes.at(number - 1); }

protected:
    std::unique_ptr<Stata::StataDataset> CreateFile() override;
    int PrepareVarDescs() override;
    int WriteHeader() override;
    AZmissing* UserMissingTable(std::uint32_t number) override;

private:
    std::uint8_t NumericType(std::uint32_t number, const VarDesc& desc);
    void DefineValueLabels(std::uint32_t position, const VarDesc& desc);
    int WriteReport();

    int MVersion;
    std::vector<AZmissing> MRecodes;
};

} // namespace KVTstatExport
