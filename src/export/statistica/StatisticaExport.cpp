/*
 * Writes the selected variables and cases through the StaDev file library, one column per selected
 * variable. OpenOutput numbers the columns, prepares every description and creates the file;
 * string variables become numeric codes with a missing-data code. WriteHeader names and formats
 * each column and adds value labels. Each case then writes its values cell by cell, in the row
 * that MCase counts.
 */
#include "export/statistica/StatisticaExport.h"

#include "foundation/DateConversion.h"
#include "foundation/FileUtils.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"
#include "kvtstat/Date.h"
#include "kvtstat/variables/Categories.h"

#include <algorithm>

namespace KVTstatExport {

namespace {

// The flag and format passed to StaSetVarFormat for date columns; other columns pass 0 for both.
constexpr std::int32_t DateFlag = 1;
constexpr std::int32_t DateFormat = 7;

bool IsString(const VarDesc& desc) { return desc.Kind == VarDesc::SHORT_STRING || desc.Kind == VarDesc::LONG_STRING; }

} // namespace

EXPORT_STATISTICA::EXPORT_STATISTICA(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                                     const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection) {
    MRecodeStrings = true;
}

EXPORT_STATISTICA::~EXPORT_STATISTICA() {
    RunIfNotRun();
    // A failed export never reached CloseOutput: close the file, then remove it.
    if (MFile != 0) {
        StaDev::StaCloseFile(MFile);
        MFile = 0;
    }
    if (!Completed())
        RemoveOutputFiles();
}

void EXPORT_STATISTICA::PrepareDesc(std::uint32_t number, VarDesc& desc) {
    // A string variable becomes a coded numeric column: missing texts are recoded, the width is
    // adjusted for the codes, and the recode table replaces the categories, so the value labels
    // carry the texts.
    if (IsString(desc)) {
        desc.Recoded = true;
        NoteRecodedTextsTakenAsMissing("Statistica file", number);
        desc.RecodeMissingStrings();
        desc.AdjustWidthForRecode();
        desc.Categories = desc.Recode.ToCategories();
    }
    // Every column, string or not, needs MissingCode before WriteHeader and WriteNumeric use it.
    desc.ComputeMissingCode();
}

std::string EXPORT_STATISTICA::VariableCountRefusal(std::uint64_t variables) {
    if (variables <= StaDev::MaxVariables)
        return {};
    return "A Statistica file holds at most " + std::to_string(StaDev::MaxVariables) + " variables; the dataset has " +
           std::to_string(variables);
}

int EXPORT_STATISTICA::RefusalFailure(std::uint32_t variables, std::uint32_t cases) {
    switch (StaDev::StaLastCreateFailure()) {
    case StaDev::StaNoVariables: return Failure(1, "A Statistica file needs at least one variable");
    case StaDev::StaTooManyVariables: return Failure(1, VariableCountRefusal(variables));
    case StaDev::StaTooLarge:
        // The product is taken in 64 bits: 40,000 variables by 20,000 cases by 8 bytes is
        // 6,400,000,000, more than 32 bits hold.
        return Failure(1, "A Statistica file holds at most 4 GiB; the values of the dataset need " +
                              std::to_string(std::uint64_t(variables) * cases * sizeof(double)) + " bytes");
    default: return CreateFailure("Statistica", StaDev::StaLastWriteError());
    }
}

int EXPORT_STATISTICA::OpenOutput() {
    MColumns.assign(VarCount() + 1, 0);
    std::uint32_t next = 0;
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        // Columns are 1-based and consecutive over the selected variables; 0 marks a variable left
        // out, which WriteHeader skips.
        MColumns[n] = ++next;
        SetCurrent(n);
        // Descriptions are prepared before the file exists, so MissingCode is known for the
        // empty-file case below.
        PrepareDesc(n, CurrentDesc());
    }
    const std::uint32_t cases = static_cast<std::uint32_t>(SelectedCaseCount());
    MFile = StaDev::StaCreateFile(next, std::max<std::uint32_t>(cases, 1), TargetName().GetFullName().c_str());
    if (MFile == 0)
        return RefusalFailure(next, cases);
    // The file is registered as soon as it exists, before any later step can fail.
    MOutputFiles.push_back(TargetName());
    // Without cases the file holds one case of missing-data codes.
    if (cases == 0)
        for (std::uint32_t n = 1; n <= VarCount(); ++n)
            if (MColumns[n] != 0 && StaDev::StaSetData(MFile, MColumns[n], 1, Desc(n).MissingCode) != 1)
                return WriteFailure("Statistica", StaDev::StaLastWriteError());
    return 0;
}

void EXPORT_STATISTICA::WriteValueLabels(std::uint32_t column, const VarDesc& desc) {
    KVTstat::TCategories categories = desc.GetCategories();
    // At most MaxValueLabels categories are written; later ones get no label.
    const int count = std::min(categories.Count(), MaxValueLabels);
    for (int j = 0; j < count; ++j) {
        KVTstat::TCategory& category = categories.Get(j);
        // Short texts are L1, L2 and so on, by position. Only the first MaxLongLabels labels also
        // carry the long text, cut to LongLabelLength bytes after conversion.
        const std::string shortText = "L" + std::to_string(j + 1);
        // The file keeps texts in Windows-1252.
        std::string label = Unicode::UTF8ToWindows1252(category.GetLabel().GetValue()).substr(0, LongLabelLength);
        StaDev::StaAddTextLabel(MFile, column, category.GetNumericValue(), shortText.c_str(),
                                j < MaxLongLabels ? label.c_str() : nullptr);
    }
}

int EXPORT_STATISTICA::WriteHeader() {
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        const std::uint32_t c = MColumns[n];
        if (c == 0)
            continue;
        SetCurrent(n);
        const VarDesc& desc = CurrentDesc();
        const bool date = desc.Kind == VarDesc::DATE;
        const auto width = static_cast<std::int32_t>(desc.Width);
        const auto decimals = static_cast<std::int32_t>(desc.Decimals);
        MStatus = StaDev::StaSetVarName(MFile, c, desc.Name.c_str());
        // Each step runs only while the previous one answered 1, so the first refusal is the one
        // reported.
        if (MStatus == 1)
            MStatus = StaDev::StaSetVarLongName(MFile, c, Unicode::UTF8ToWindows1252(desc.Label).c_str());
        if (MStatus == 1)
            MStatus = StaDev::StaSetVarFormat(MFile, c, width, decimals, date ? DateFlag : 0, date ? DateFormat : 0);
        if (MStatus == 1)
            MStatus = StaDev::StaSetVarMd(MFile, c, desc.MissingCode);
        // Labels are added even when a step above failed, before that failure is returned.
        WriteValueLabels(c, desc);
        if (MStatus != 1)
            return Failure(1, "The Statistica file writer refused the variable " + desc.Name);
    }
    return 0;
}

int EXPORT_STATISTICA::BeginCase() {
    // Advances the row that WriteNumeric writes into.
    ++MCase;
    return 0;
}

int EXPORT_STATISTICA::WriteNumeric(int number, double value, bool missing) {
    const VarDesc& desc = CurrentDesc();
    bool isMissing = missing || desc.IsMissingValue(value);
    // A string missing value arrives as its code.
    if (!isMissing && IsString(desc))
        for (const KVTstat::TMissing& code : desc.RecodedMissing.Values)
            isMissing = isMissing || code.Value == value;
    // Missing data, a user-missing value, or for strings a recoded missing text all become the
    // column's MissingCode.
    if (isMissing)
        value = desc.MissingCode;
    // StaSetData answers 1 on success; anything else fails with the library's last write error.
    MStatus = StaDev::StaSetData(MFile, MColumns[static_cast<std::size_t>(number)], MCase, value);
    return MStatus == 1 ? 0 : WriteFailure("Statistica", StaDev::StaLastWriteError());
}

int EXPORT_STATISTICA::WriteString(int, const char*, bool) {
    // Strings arrive recoded: a text here means the run loop broke its promise.
    return 2;
}

int EXPORT_STATISTICA::WriteDate(int number, const KVTstat::TDate& date) {
    double day = 0;
    // A date that DateToJulianDay cannot convert is written as missing, and so gets MissingCode.
    if (!DateToJulianDay(date, day))
        return WriteNumeric(number, KVTstat::SysMissValue, true);
    return WriteNumeric(number, day, false);
}

int EXPORT_STATISTICA::CloseOutput() {
    // MFile is zeroed whatever the result, so the destructor does not close it a second time.
    MStatus = StaDev::StaCloseFile(MFile);
    MFile = 0;
    return MStatus == 1 ? 0 : WriteFailure("Statistica", StaDev::StaLastWriteError());
}

} // namespace KVTstatExport
