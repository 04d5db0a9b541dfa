#pragma once

#include "export/stata/StataWriter.h"

#include <string>

namespace KVTstatExport {

// Writes a dataset as a Stata data file of release 110 (release argument 7)
// or 108 (argument 6). These releases have no extended missing values: every
// user-missing value is written as ".".
class EXPORT_STATA7 : public AStataWriter {
public:
    EXPORT_STATA7(const std::string& targetName, KVTstat::TDataset* dataset, int release, std::int32_t flags,
                  const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_STATA7() override;

protected:
    std::unique_ptr<Stata::StataDataset> CreateFile() override;
    int WriteHeader() override;
    AZmissing* UserMissingTable(std::uint32_t number) override;

private:
    char NumericKind(std::uint32_t number, const VarDesc& desc);

    int MRelease;
};

} // namespace KVTstatExport
