#pragma once

#include "export/Export.h"
#include "export/stata/StataDataset.h"
#include "export/stata/StataMissing.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KVTstatExport {

// What the Stata writers share over their file writer: creating and closing
// the file, Stata variable positions, names, strings, dates and the range and
// integrality of each numeric variable. A writer removes its files when its
// export did not complete.
class AStataWriter : public EXPORT {
public:
    AStataWriter(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                 const std::string& varSelection, const std::string& caseSelection);
    ~AStataWriter() override;

    // The result of the most recent file-writer call.
    int LastResult() const { return MLastResult; }
    // Why a file cannot hold that many variables; empty when it can.
    static std::string VariableCountRefusal(std::uint64_t variables);

protected:
    virtual std::unique_ptr<Stata::StataDataset> CreateFile() = 0;

    int OpenOutput() override;
    int CloseOutput() override;
    void FixVarNames() override;
    int BeginCase() override;
    // A system-missing value keeps the "." every case record starts with; a
    // user-missing one becomes its code in UserMissingTable.
    int WriteNumeric(int number, double value, bool missing) override;
    int WriteString(int number, const char* text, bool fixed) override;
    int WriteDate(int number, const KVTstat::TDate& date) override;
    // Stores the numbers of a case straight into the record, each tested
    // against its variable's missing-value definitions as WriteNumeric does.
    int WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) override;
    // The codes of variable Number's user-missing values; null when they all keep ".".
    virtual AZmissing* UserMissingTable(std::uint32_t number) = 0;
    void ComputeMinMax(KVTstat::TNumericVariable* variable, int caseCount, double& min, double& max) override;

    // The Stata position of variable Number.
    std::uint32_t Position(int number) const { return MPositions.at(static_cast<std::size_t>(number)); }
    // True when every non-missing value of numeric variable Number is a whole number.
    bool HasOnlyWholeValues(std::uint32_t number) const;
    // The display format of a description: %w.df, %-ws (w the stored width) or %dDmCY.
    static std::string DisplayFormat(const VarDesc& desc, std::uint32_t stringWidth);
    // The range of numeric variable Number widened by its category values
    // (without those that are missing values when SkipMissing), and whether it
    // must be stored as a double because a category value text or a
    // non-missing data value has a fraction.
    struct TRange {
        double Min;
        double Max;
        bool Fractional;
    };
    TRange NumericRange(std::uint32_t number, const VarDesc& desc, bool skipMissing) const;
    // A value-label value: the category value rounded down, so that -1 stays -1.
    static std::int32_t LabelValue(double value);
    // The storage type of a string or date description; 0 for other kinds.
    std::uint8_t NonNumericType(const VarDesc& desc) const;

    // Code 1 with the words of the file writer's last result, for ResultText;
    // Error is the error number of the failed creation or write (0 unknown).
    int FileFailure(int error);
    // Names the variable that has no storage type or name in the file.
    std::string UndefinedVariableText() const;

    std::unique_ptr<Stata::StataDataset> MFile;
    Stata::StataCaserec* MRecord = nullptr;
    int MLastResult = 0;
    // Whether user-missing values stay out of the numeric ranges.
    bool MRangeSkipsUserMissing = false;

private:
    // A numeric variable's field in the case record, in the order of the case batch.
    // Kept to 8 bytes: every case walks the whole table, which then stays in
    // the processor's cache. A file has at most 32,767 variables.
    struct TNumericField {
        std::uint32_t Offset;
        std::uint16_t Missing; // 1 + its entry in MMissing; 0 without missing-value definitions
        char Kind;
    };
    // Where a variable's missing-value definitions and codes lie.
    struct TMissingPlan {
        std::uint32_t FirstDefinition; // in MDefinitions
        std::uint32_t DefinitionCount;
        std::uint32_t FirstCode; // in MCodes; the last is the code of any other value
        std::uint32_t CodeCount; // 0: user-missing values keep "."
    };
    void PlanNumericFields(const std::vector<std::uint32_t>& numbers);
    // For a value of a variable with missing-value definitions: false when it
    // keeps "."; else true, Value replaced by its code when it is user-missing.
    bool UserMissingCode(const TMissingPlan& plan, double& value) const;

    std::vector<TNumericField> MNumericFields;
    std::vector<TMissingPlan> MMissing;
    // The numeric missing-value definitions of the fields side by side: a
    // value is tested without reaching its variable's description.
    std::vector<KVTstat::TMissing> MDefinitions;
    std::vector<AZmissing::TCode> MCodes;
    std::vector<std::uint32_t> MPositions;
    std::set<const KVTstat::TNumericVariable*> MFractional; // variables with a non-missing fraction
};

} // namespace KVTstatExport
