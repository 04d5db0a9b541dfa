/*
 * Shared base of the Stata writers. OpenOutput creates the file through the subclass's CreateFile
 * and numbers the selected variables as Stata positions. BeginCase moves the writer to the next
 * case record, and the Write methods fill fields of that record. Numbers come one at a time
 * through WriteNumeric, or a batch at a time through WriteNumericCase, which reads a flat plan of
 * field offsets, missing-value definitions and codes built from UserMissingTable. The range scan
 * notes which variables hold fractions, for the subclass's choice of type.
 */
#include "export/stata/StataWriter.h"

#include "export/CaseBatch.h"
#include "export/NameRepair.h"
#include "export/NumericScan.h"
#include "export/stata/StataNames.h"
#include "foundation/FileUtils.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Date.h"
#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <cmath>

namespace KVTstatExport {

namespace {

// Names when no file writer exists.
constexpr std::uint32_t ShortNameLength = 8;

} // namespace

AStataWriter::AStataWriter(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                           const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection) {
    MNumericCases = true;
    MSingleByteTexts = true;
}

AStataWriter::~AStataWriter() {
    // A failed export never reached CloseOutput: finish the file, then remove it.
    MFile.reset();
    if (!Completed())
        RemoveOutputFiles();
}

int AStataWriter::FileFailure(int error) {
    switch (MLastResult) {
    case Stata::StataDataset::WriteFailed: return WriteFailure("Stata", error);
    case Stata::StataDataset::NotWriting: return CreateFailure("Stata", error);
    case Stata::StataDataset::VariableUndefined: return Failure(1, UndefinedVariableText());
    default: break;
    }
    return Failure(1, Stata::StataDataset::ResultText(MLastResult));
}

std::string AStataWriter::UndefinedVariableText() const {
    const std::uint32_t position = MFile->UndefinedVariable();
    // Index 0 is unused and position 0 marks an unselected variable, so the search starts at 1.
    for (std::uint32_t n = 1; n < MPositions.size(); ++n)
        if (MPositions[n] == position)
            return "The variable " + Desc(n).Name + " has no type that a Stata file can hold";
    return "A variable of the Stata file has no type or name";
}

std::string AStataWriter::VariableCountRefusal(std::uint64_t variables) {
    // The file's variable count has two bytes, and Stata reads no more than this.
    if (variables <= Stata::StataDataset::MaxVariables)
        return {};
    return "A Stata file holds at most " + std::to_string(Stata::StataDataset::MaxVariables) +
           " variables; the dataset has " + std::to_string(variables);
}

int AStataWriter::OpenOutput() {
    const std::string refusal = VariableCountRefusal(static_cast<std::uint32_t>(SelectedVarCount()));
    if (!refusal.empty())
        return Failure(1, refusal);
    MFile = CreateFile();
    // A writer that exists but is not writing reports its own error number; a missing writer
    // reports 0.
    if (!MFile || !MFile->IsWriting())
        return CreateFailure("Stata", MFile ? MFile->WriteError() : 0);
    MOutputFiles.push_back(TargetName());
    // Positions are 1-based and consecutive over the selected variables: with variables 2 and 5 of
    // 5 selected, MPositions is 0,0,1,0,0,2.
    MPositions.assign(VarCount() + 1, 0);
    std::uint32_t next = 0;
    for (std::uint32_t n = 1; n <= VarCount(); ++n)
        if (IsVarSelected(static_cast<int>(n)))
            MPositions[n] = ++next;
    MLastResult = MFile->SetCaseCount(static_cast<std::uint32_t>(SelectedCaseCount()));
    return 0;
}

int AStataWriter::CloseOutput() {
    // A file that was never created or not written whole is no result, even without cases.
    MLastResult = MFile->Close();
    // The error number is read before reset destroys the writer.
    const int error = MFile->WriteError();
    MFile.reset();
    // MRecord pointed into the writer just released.
    MRecord = nullptr;
    return MLastResult == 0 ? 0 : FileFailure(error);
}

void AStataWriter::FixVarNames() {
    // The writer's own name length applies once it exists; before that, ShortNameLength.
    const std::uint32_t length = MFile ? MFile->NameLength() : ShortNameLength;
    MakeNamesLegal(*this, IsStataReservedWord, length, "_", "_", '_', '_');
}

int AStataWriter::BeginCase() {
    MLastResult = MFile->NextCase();
    if (MLastResult != 0)
        return FileFailure(MFile->WriteError());
    // The record pointer is fetched on the first case, and every later case reuses it.
    if (!MRecord)
        MRecord = MFile->CaseRecord();
    return 0;
}

int AStataWriter::WriteString(int number, const char* text, bool) {
    // A string missing value leaves the field empty, as every new case record starts.
    if (text && CurrentDesc().IsMissingString(text))
        return 0;
    MRecord->SetString(Position(number), text);
    return 0;
}

int AStataWriter::WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) {
    // The plan is built on the first batch and rebuilt only when the count of numbers changes. It
    // reads field offsets from MRecord, so BeginCase must have run before.
    if (MNumericFields.size() != numbers.size())
        PlanNumericFields(numbers);
    std::uint8_t* const record = MRecord->Bytes();
    const TNumericField* const fields = MNumericFields.data();
    batch.ForEachValue([&](std::size_t slot, double value) {
        // System-missing, NaN and infinite values keep the "." every case record starts with.
        if (IsSystemMissing(value))
            return;
        const TNumericField& field = fields[slot];
        // Missing 0 means the variable has no definitions, and the value is stored as it is;
        // otherwise UserMissingCode decides and may replace the value by its code.
        if (field.Missing == 0 || UserMissingCode(MMissing[field.Missing - 1], value))
            Stata::StataCaserec::StoreNumber(record + field.Offset, field.Kind, value);
    });
    return 0;
}

bool AStataWriter::UserMissingCode(const TMissingPlan& plan, double& value) const {
    const KVTstat::TMissing* first = MDefinitions.data() + plan.FirstDefinition;
    if (!VarMissInfo::Covers(first, first + plan.DefinitionCount, value))
        return true;
    // With no codes the user-missing value is not stored, and the field keeps ".".
    if (plan.CodeCount == 0)
        return false;
    const AZmissing::TCode* code = MCodes.data() + plan.FirstCode;
    // The last code is the entry for any unregistered value, so the search always stops. Example:
    // codes 7, 9 and that entry, value 8 inside a 7..9 interval: the search passes 7 and 9 and
    // stores ".".
    const AZmissing::TCode* other = code + plan.CodeCount - 1;
    while (code != other && code->Value != value)
        ++code;
    value = code->Code;
    return true;
}

void AStataWriter::PlanNumericFields(const std::vector<std::uint32_t>& numbers) {
    MNumericFields.clear();
    MMissing.clear();
    MDefinitions.clear();
    MCodes.clear();
    for (std::uint32_t number : numbers) {
        const Stata::StataCaserec::TField& field = MRecord->Field(Position(static_cast<int>(number)));
        const std::vector<KVTstat::TMissing>& missing = Desc(number).Missing.Values;
        if (missing.empty()) {
            MNumericFields.push_back({field.Offset, 0, field.Kind});
            continue;
        }
        // Each variable's definitions and codes are appended to shared arrays and addressed by
        // first index and count, so a case never reaches a description.
        TMissingPlan plan{static_cast<std::uint32_t>(MDefinitions.size()), static_cast<std::uint32_t>(missing.size()),
                          static_cast<std::uint32_t>(MCodes.size()), 0};
        MDefinitions.insert(MDefinitions.end(), missing.begin(), missing.end());
        if (AZmissing* table = UserMissingTable(number)) {
            // Calling Codes here fixes the table from now on, so its storage type must already be
            // set.
            MCodes.insert(MCodes.end(), table->Codes().begin(), table->Codes().end());
            // Behind the registered values: what any other value becomes.
            MCodes.push_back({KVTstat::SysMissValue, table->OtherCode()});
        }
        plan.CodeCount = static_cast<std::uint32_t>(MCodes.size()) - plan.FirstCode;
        MMissing.push_back(plan);
        MNumericFields.push_back({field.Offset, static_cast<std::uint16_t>(MMissing.size()), field.Kind});
    }
}

int AStataWriter::WriteNumeric(int number, double value, bool missing) {
    if (missing)
        return 0;
    if (IsMissingValueOf(number, value)) {
        AZmissing* table = UserMissingTable(static_cast<std::uint32_t>(number));
        // Without a table the user-missing value is not written, so the field stays ".".
        if (!table)
            return 0;
        value = table->Recode(value, true);
    }
    MRecord->SetNumber(Position(number), value);
    return 0;
}

int AStataWriter::WriteDate(int number, const KVTstat::TDate& date) {
    // A date without a year is missing; a missing month or day counts as 1, so a year of 2004
    // alone becomes 1 January 2004.
    if (!date.HasYear())
        return WriteNumeric(number, KVTstat::SysMissValue, true);
    const int month = date.HasMonth() ? date.GetMonth() : 1;
    const int day = date.HasDay() ? date.GetDay() : 1;
    return WriteNumeric(number, Stata::StataDate(day, month, date.GetYear()), false);
}

void AStataWriter::ComputeMinMax(KVTstat::TNumericVariable* variable, int caseCount, double& min, double& max) {
    // MRangeSkipsUserMissing decides whether user-missing values count in Min and Max.
    const TNumericScan scan = ScanNumericValues(*variable, caseCount, MRangeSkipsUserMissing);
    min = scan.Min;
    max = scan.Max;
    if (scan.FractionalValid)
        MFractional.insert(variable);
}

bool AStataWriter::HasOnlyWholeValues(std::uint32_t number) const {
    // Looks the variable up by number - 1 and checks whether the range scan marked it as
    // fractional.
    const KVTstat::TNumericVariable* variable = Dataset()->GetNumericVariable(static_cast<int>(number) - 1);
    return MFractional.count(variable) == 0;
}

AStataWriter::TRange AStataWriter::NumericRange(std::uint32_t number, const VarDesc& desc, bool skipMissing) const {
    TRange range{Min(number), Max(number), !HasOnlyWholeValues(number)};
    if (desc.Categories.Count() == 0)
        return range;
    KVTstat::TCategories categories = desc.GetCategories();
    for (int i = 0; i < categories.Count(); ++i) {
        KVTstat::TCategory& category = categories.Get(i);
        const double value = category.GetNumericValue();
        if (skipMissing && desc.IsMissingValue(value))
            continue;
        // A system-missing bound means the data had no value, so the first category sets it.
        // Example: data 1 to 5 and categories 0 and missing 9, with SkipMissing, give 0 to 5.
        range.Min = range.Min == KVTstat::SysMissValue ? value : std::min(range.Min, value);
        range.Max = range.Max == KVTstat::SysMissValue ? value : std::max(range.Max, value);
        // The fraction is judged on the category's value text, so a text of "2.0" marks the
        // variable fractional.
        if (category.GetValue().find('.') != std::string::npos)
            range.Fractional = true;
    }
    return range;
}

// The small offset lifts values just below a whole number before floor: 2.99995 gives 3, 3.5 gives
// 3, -1.5 gives -2.
std::int32_t AStataWriter::LabelValue(double value) { return static_cast<std::int32_t>(std::floor(value + 0.0001)); }

std::string AStataWriter::DisplayFormat(const VarDesc& desc, std::uint32_t stringWidth) {
    switch (desc.Kind) {
    // Width 8 and 2 decimals give %8.2f.
    case VarDesc::NUMERIC: return "%" + std::to_string(desc.Width) + "." + std::to_string(desc.Decimals) + "f";
    case VarDesc::SHORT_STRING:
    case VarDesc::LONG_STRING: return "%-" + std::to_string(stringWidth) + "s";
    case VarDesc::DATE: return "%dDmCY";
    default: return "";
    }
}

std::uint8_t AStataWriter::NonNumericType(const VarDesc& desc) const {
    const Stata::TStataRelease& release = MFile->Release();
    switch (desc.Kind) {
    case VarDesc::SHORT_STRING:
    case VarDesc::LONG_STRING: return release.StringType(desc.Width);
    // A date is stored as a number, in the type the release gives for 'l'.
    case VarDesc::DATE: return release.NumericType('l');
    default: return 0;
    }
}

} // namespace KVTstatExport
