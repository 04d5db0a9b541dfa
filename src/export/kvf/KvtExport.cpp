/*
 * Writes a KVTstat system-file set through a SYSDATASET and a TCaseBlock. The range pass calls
 * ComputeMinMax first, which collects the variables with fractional values. OpenOutput then
 * chooses a storage type and a column position for each selected variable and refuses sets the
 * format cannot hold. WriteHeader writes the index records, labels and value labels, and reserves
 * every column. Each case then runs BeginCase followed by the Write calls, which put values into
 * the case block. CloseOutput finishes the block before it closes the set, because the block
 * writes through the set.
 */
#include "export/kvf/KvtExport.h"

#include "export/CaseBatch.h"
#include "export/NumericScan.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Date.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>

namespace KVTstatExport {

namespace {

constexpr int DefaultFormat = 200203;
// Formats from this number on keep strings as text; they leave MRecode false, and OpenOutput
// refuses them with UnknownFormat.
constexpr int TextFormat = 9900;
// The result code of a dataset too large for the format.
constexpr int TableLimitExceeded = 102;
constexpr int UnknownFormat = 30;

// Every kind other than numeric, strings included, takes the text path in WriteHeader.
bool IsText(const VarDesc& desc) { return desc.Kind != VarDesc::NUMERIC; }

} // namespace

EXPORT_KVT::EXPORT_KVT(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                       const std::string& varSelection, const std::string& caseSelection, int formatNumber)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection),
      MFormat(formatNumber == 0 ? DefaultFormat : formatNumber) {
    // Formats below VERSION96_FORMATNR are not accepted; every format below TextFormat stores
    // strings and dates as recoded codes.
    DRV_ASSERT(MFormat >= VERSION96_FORMATNR);
    MRecode = MFormat < TextFormat;
    MRecodeStrings = MRecode;
    MWriteCaseTexts = true;
    MNumericCases = true;
}

EXPORT_KVT::~EXPORT_KVT() {
    // Runs the export if it has not run yet, so Completed() below reflects its outcome.
    RunIfNotRun();
    // A completed export closed its files in CloseOutput. Those of one that
    // failed or was stopped are closed unfinished, without the long moves of
    // the case block, and removed.
    MBlock.reset();
    // Reset after the block, because the block holds a reference to this set.
    MSet.reset();
    if (!Completed())
        RemoveOutputFiles();
}

bool EXPORT_KVT::FitsFormat(std::uint64_t varCount, std::uint64_t dataBytes) {
    // 65535 is the largest 2-byte variable count, and 0xFFFFFFFF is the largest 32-bit file
    // position.
    return varCount <= 65535 && dataBytes <= 0xFFFFFFFFull;
}

std::string EXPORT_KVT::VariableCountRefusal(std::uint64_t variables) {
    // Zero data bytes always fit, so only the variable count decides here.
    if (FitsFormat(variables, 0))
        return {};
    return "A KVTstat system file holds at most 65535 variables; the dataset has " + std::to_string(variables);
}

void EXPORT_KVT::ComputeMinMax(KVTstat::TNumericVariable* variable, int caseCount, double& min, double& max) {
    // The scan's flag marks variables whose values are not all whole numbers; OpenOutput stores
    // these as doubles.
    const TNumericScan scan = ScanNumericValues(*variable, caseCount, false);
    min = scan.Min;
    max = scan.Max;
    if (scan.FractionalAny)
        MFractional.push_back(variable);
}

int EXPORT_KVT::OpenOutput() {
    // Strings stored as text (formats from 9900 on) have no column layout here.
    if (!MRecode)
        return UnknownFormat;
    // The estimate starts with the header and the 4-byte case-text column plus its trailing zero
    // byte; each selected variable adds its column and a zero byte. For example, 1000 cases with a
    // byte variable and a double variable give Size + 4001 + 1001 + 8001.
    const auto cases = static_cast<std::uint64_t>(SelectedCaseCount());
    // Column 0 is the case-text column, so selected positions start at 1 and MPositions keeps 0
    // for unselected variables.
    MPositions.assign(VarCount() + 1, 0);
    MTypes.assign(1, SYS_INT32);
    // Sorted so that the binary_search below can find a variable among the fractional ones.
    std::sort(MFractional.begin(), MFractional.end());
    std::uint64_t bytes = SYSFILEINDEX::Size + 4 * cases + 1;
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        SetCurrent(n);
        VarDesc& desc = CurrentDesc();
        desc.Recoded = true;
        std::uint8_t type;
        if (desc.Kind == VarDesc::SHORT_STRING || desc.Kind == VarDesc::LONG_STRING) {
            // A text code runs from 1 to the number of distinct texts. Max is at least 1, even
            // when there are no texts.
            desc.Min = 1;
            desc.Max = std::max(desc.Recode.Count(), 1);
            // The type is the smallest one that holds the largest code; for example, 300 distinct
            // texts give Max 300 and therefore SYS_INT16.
            type = desc.Max < 254 ? SYS_UINT8 : desc.Max < 32766 ? SYS_INT16 : SYS_INT32;
        } else {
            type = desc.StorageType();
            // Fractional data is never cut to an integer type, whatever the decimals say.
            if (desc.Kind == VarDesc::NUMERIC &&
                std::binary_search(MFractional.begin(), MFractional.end(),
                                   Dataset()->GetNumericVariable(static_cast<int>(n) - 1)))
                type = SYS_DOUBLE;
        }
        // The position is the size before the push, so selected variables get consecutive
        // positions 1, 2, 3 and so on.
        MPositions[n] = static_cast<std::uint32_t>(MTypes.size());
        MTypes.push_back(type);
        bytes += TypeSize(type) * cases + 1;
    }
    // Refused before a file is touched: the counts and positions of the format would overflow.
    const std::uint64_t variables = MTypes.size() - 1;
    if (const std::string refusal = VariableCountRefusal(variables); !refusal.empty())
        return Failure(TableLimitExceeded, refusal);
    if (!FitsFormat(variables, bytes))
        return Failure(TableLimitExceeded, "A KVTstat system file holds at most 4 GiB of data; the dataset needs " +
                                               std::to_string(bytes) + " bytes");
    // The set is written with the version VERSION96_FORMATNR whatever MFormat is.
    MSet = std::make_unique<SYSDATASET>(TargetName(), static_cast<std::uint16_t>(VERSION96_FORMATNR));
    MOutputFiles = MSet->FileNames();
    // The real counts are set in WriteHeader; the case count set here lets a column reservation
    // find it already filled.
    MSet->GetFileIndex().VarCount = 0;
    MSet->GetFileIndex().CaseCount = static_cast<std::int32_t>(cases);
    return 0;
}

int EXPORT_KVT::WriteHeader() {
    const auto cases = static_cast<std::int32_t>(SelectedCaseCount());
    SYSFILEINDEX& header = MSet->GetFileIndex();
    header.VarCount = static_cast<std::uint16_t>(MTypes.size() - 1);
    header.CaseCount = cases;
    header.SetFormatVersion(VERSION96_FORMATNR);
    // An empty dataset text is passed as one empty line, because WriteTextBlock writes no block
    // for an empty list.
    MSet->WriteDatasetText(DatasetTexts.empty() ? std::vector<std::string>{""} : DatasetTexts, 0);

    // The case-text column is reserved first, before any variable column, with 4 bytes for each
    // case.
    MSet->ReserveColumn(0, 4, static_cast<std::uint32_t>(cases), 0);

    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        const std::uint32_t p = MPositions[n];
        if (p == 0)
            continue;
        SetCurrent(n);
        VarDesc& desc = CurrentDesc();
        if (IsText(desc)) {
            NoteRecodedTextsTakenAsMissing("KVTstat file", n);
            desc.RecodeMissingStrings();
            desc.Missing = desc.RecodedMissing;
            desc.AdjustWidthForRecode();
            // For text variables the recode table supplies the value labels, so each code is
            // written with its text as its label.
            desc.Categories = desc.Recode.ToCategories();
        }
        MSet->SetVarIndex(p, desc, MTypes[p]);
        if (!desc.DocTexts.empty())
            MSet->WriteVarDocumentation(desc.DocTexts, p, 0);
        MSet->WriteVarLabel(p, desc.Label, desc.Name);
        SortValueLabels labels;
        labels.Assign(desc.Categories);
        if (labels.GetMode() == 0)
            labels.SetMode(desc.Kind == VarDesc::NUMERIC || desc.Recoded ? 1 : 2);
        MSet->WriteValueLabels(labels, MTypes[p]);
    }
    // The index records keep their missing kinds as this format's writer
    // always left them: normalised each time a record was loaded again, once
    // when its column was reserved (unless it was still the current record)
    // and once for each window of values written into its column.
    const std::int32_t window = BufferCapacity(4, cases);
    // This is the ceiling of cases divided by window. For example, 2500 cases with a window of
    // 1000 give 3 windows; 0 cases give 0.
    const int windows = cases > 0 ? (cases + window - 1) / window : 0;
    // The extra load counts only when there is more than one variable column; ReserveColumns
    // applies NormaliseKinds this many times to each record.
    const int loads = (MTypes.size() > 2 ? 1 : 0) + windows;
    const std::vector<std::uint32_t> positions = MSet->ReserveColumns(MTypes, static_cast<std::uint32_t>(cases), loads);
    // The block receives the column positions that ReserveColumns returned, with the case-text
    // column at index 0.
    MBlock = std::make_unique<TCaseBlock>(*MSet, MTypes, positions, cases);
    return 0;
}

int EXPORT_KVT::BeginCase() {
    MBlock->NextCase();
    return 0;
}

int EXPORT_KVT::WriteCaseText() {
    // Position 0 means the case has no case text. Otherwise the column holds the position of the
    // text block in the documentation file.
    std::uint32_t position = 0;
    if (!MCaseTexts.empty()) {
        position = MSet->WriteCaseText(MCaseTexts, 0);
        MCaseTexts.clear();
    }
    MBlock->PutValue(0, position);
    return 0;
}

int EXPORT_KVT::WriteNumeric(int number, double value, bool missing) {
    const std::uint32_t column = MPositions[static_cast<std::size_t>(number)];
    if (missing)
        MBlock->PutMissing(column);
    else
        MBlock->PutValue(column, value);
    return 0;
}

int EXPORT_KVT::WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) {
    // The slot-to-column map is built on the first batch and rebuilt only when a batch has a
    // different slot count from the last one.
    if (MNumericColumns.size() != numbers.size()) {
        MNumericColumns.clear();
        for (std::uint32_t number : numbers)
            MNumericColumns.push_back(MPositions[number]);
    }
    const std::uint32_t* const columns = MNumericColumns.data();
    batch.ForEachValue([&](std::size_t slot, double value) {
        // NaN and infinite values are missing, as the system-missing value is.
        if (IsSystemMissing(value))
            MBlock->PutMissing(columns[slot]);
        else
            MBlock->PutValue(columns[slot], value);
    });
    return 0;
}

int EXPORT_KVT::WriteString(int number, const char* text, bool) {
    // CurrentDesc must be the variable numbered number, because its recode table supplies the
    // code; a null text is coded as the empty text.
    const double code = CurrentDesc().RecodeValue(text ? text : "");
    MBlock->PutValue(MPositions[static_cast<std::size_t>(number)], code);
    return 0;
}

int EXPORT_KVT::WriteDate(int number, const KVTstat::TDate& date) {
    // The current variable is set here, because WriteString takes the recode table of the current
    // variable.
    SetCurrent(static_cast<std::uint32_t>(number));
    return WriteString(number, date.ToString().c_str(), false);
}

int EXPORT_KVT::CloseOutput() {
    if (MBlock) {
        // Finish writes through the set, so it has to run before the set closes.
        MBlock->Finish();
        MBlock.reset();
    }
    if (MSet) {
        MSet->Close();
        MSet.reset();
    }
    return 0;
}

} // namespace KVTstatExport
