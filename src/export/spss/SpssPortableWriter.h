#pragma once

#include "export/Export.h"
#include "export/spss/PortLineWriter.h"

#include <memory>
#include <string>

namespace KVTstatExport {

// Writes a dataset as an SPSS portable file (.por): 80-column lines of the
// portable character set with its own character table, the dictionary and
// the cases, numbers in base 30. A target that cannot be created or written
// stops the export with a result code and leaves an old target untouched.
class EXPORT_SPSSPORT : public EXPORT {
public:
    EXPORT_SPSSPORT(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                    const std::string& varSelection, const std::string& caseSelection);
    ~EXPORT_SPSSPORT() override;

protected:
    void Reset() override;
    int PrepareVarDescs() override;
    int DateWidth() override { return 11; }
    int OpenOutput() override;
    void FixVarNames() override;
    int WriteHeader() override;
    int AfterHeader() override;
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    int AfterData() override;
    int CloseOutput() override;

private:
    // Code of the line writer, with words of its own for a failed write.
    int LineWriterResult(int code);
    void EmitSplashStrings();
    void EmitCharacterTable();
    void EmitVersionAndDate();
    void EmitProduct();
    void EmitVariableCount();
    void EmitVariable(std::uint32_t number);
    void EmitMissingValues(std::uint32_t number, const VarDesc& desc);
    void EmitValueLabels(std::uint32_t number, const VarDesc& desc);

    std::unique_ptr<PORT_SKRIVER> MWriter;
};

} // namespace KVTstatExport
