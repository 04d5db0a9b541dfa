#pragma once

#include "export/Export.h"
#include "export/kvf/SysDataset.h"
#include "export/kvf/CaseBlock.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KVTstatExport {

// Writes a dataset as a system-file set of the older KVTstat format 9600:
// survey.kvf (header, labels, value labels, columns), survey.ind (one index
// record per variable) and survey.dkm (documentation blocks). String and date
// values are stored as the codes of their texts, with the texts as value labels.
class EXPORT_KVT : public EXPORT {
public:
    // A format number 0 means 200203; formats from 9900 on are refused at OpenOutput.
    EXPORT_KVT(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
               const std::string& varSelection, const std::string& caseSelection, int formatNumber);
    ~EXPORT_KVT() override;

    // Whether a set of that many variables and data bytes fits the format:
    // 2-byte variable counts and 32-bit file positions.
    static bool FitsFormat(std::uint64_t varCount, std::uint64_t dataBytes);
    // Why a set cannot hold that many variables; empty when it can.
    static std::string VariableCountRefusal(std::uint64_t variables);
    // The storage type chosen for selected variable position P (from 1).
    std::uint8_t StorageTypeAt(std::uint32_t position) const { return MTypes.at(position); }

protected:
    int OpenOutput() override;
    int WriteHeader() override;
    int BeginCase() override;
    int WriteCaseText() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int CloseOutput() override;
    // The base range, noting the variables with fractional values.
    void ComputeMinMax(KVTstat::TNumericVariable* variable, int caseCount, double& min, double& max) override;

private:
    int MFormat;
    bool MRecode = false;
    std::unique_ptr<SYSDATASET> MSet;
    std::unique_ptr<TCaseBlock> MBlock;    // column 0: the case-text column; p: selected position p
    std::vector<std::uint8_t> MTypes;      // by selected position, from 1
    std::vector<std::uint32_t> MPositions; // by variable number: its selected position, 0 = not selected
    std::vector<std::uint32_t> MNumericColumns; // by slot of the case batch: the column
    std::vector<const KVTstat::TNumericVariable*> MFractional; // sorted once the range pass is over
};

} // namespace KVTstatExport
