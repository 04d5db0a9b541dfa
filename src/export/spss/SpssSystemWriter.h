#pragma once

#include "export/Export.h"

#include <string>
#include <vector>

namespace KVTstatExport {

// Writes a dataset as an SPSS system file (.sav) through the spssio library:
// the dictionary from the variable descriptions, then the cases value by
// value. Texts go to the file as UTF-8. Every library status stops the export
// with that status as the result: a target that cannot be created, a refused
// dictionary entry, a failed case or a failed close; the target is then left
// as it was.
class EXPORT_SPSS : public EXPORT {
public:
    EXPORT_SPSS(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                const std::string& varSelection, const std::string& caseSelection);
    // Runs the export when it was never run, and discards a file left open.
    ~EXPORT_SPSS() override;

    // The status of the last library call that was recorded.
    int LastStatus() const { return MLastStatus; }

protected:
    void Reset() override;
    int DateWidth() override { return 11; }
    int OpenOutput() override;
    void FixVarNames() override;
    int WriteHeader() override;
    int AfterHeader() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int EndCase() override;
    int AfterData() override;
    int CloseOutput() override;

private:
    int EmitFileHeader();
    int EmitVariable(std::uint32_t number);
    int EmitFormats(const VarDesc& desc);
    int EmitMissingValues(std::uint32_t number, const VarDesc& desc);
    int EmitValueLabels(const VarDesc& desc);
    // Stores Status as the last status and answers it; inline for success,
    // which the value calls give for every value.
    int Record(int status) {
        MLastStatus = status;
        return status == 0 ? 0 : Failed(status);
    }
    // The failure of Status, with its message.
    int Failed(int status);
    // Where the library spools the cases: the temporary folder, else the target's.
    std::string SpoolFolder() const;

    int MLastStatus = 0;
    const VarDesc* MDefining = nullptr; // the variable whose dictionary entry is being written
    int MFile = 0; // 0: no file open
    double MSysmis = 0;
    std::vector<double> MVarHandles; // by variable number; entry 0 unused
    std::vector<double> MCaseHandles; // of the numeric variables, in the order of a case's batch
};

} // namespace KVTstatExport
