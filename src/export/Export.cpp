/*
 * Drives one export of a dataset to a file, calling the format's writing steps in a fixed order.
 * The constructor records the dataset and parses the variable and case selections. Run resets the
 * state, and RunSteps then fills per-variable tables of kinds and bounds, counts the selected
 * cases, builds and widens the variable descriptions, optionally scans text values, and writes
 * header, cases and trailer. The 1-based current case lives in MCaseNumber, which Rewind sets to 0
 * and AtEnd advances. The first failure is kept with its text, and the Note functions gather the
 * lines that MissingLeftOutWarning joins into one warning.
 */
#include "export/Export.h"

#include "export/CaseBatch.h"
#include "export/CaseRuns.h"
#include "export/NumericScan.h"
#include "export/OutputFile.h"

#include "export/MissingAsRead.h"
#include "export/NamedTexts.h"
#include "export/ValueLabels.h"
#include "export/text/NumberText.h"
#include "foundation/Exceptions.h"
#include "foundation/File.h"
#include "foundation/FileUtils.h"
#include "foundation/PerformanceTracker.h"
#include "foundation/StopRequest.h"
#include "foundation/StringUtils.h"
#include "foundation/Tracker.h"
#include "foundation/TypeConversion.h"
#include "foundation/Unicode.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/docs/LinkedText.h"
#include "kvtstat/docs/StudyDescription.h"
#include "kvtstat/docs/StudyScope.h"
#include "kvtstat/variables/Variable.h"
#include "kvtstat/variables/VariableDocumentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <set>

namespace KVTstatExport {

namespace {

// The export that CurrentExport returns. Each constructor sets it, and it is cleared when that
// export is destroyed or its constructor throws, so it is null or points at a live export.
EXPORT* TheCurrentExport = nullptr;

// Result of PrepareDataset for a dataset whose GetType is not 1.
constexpr int WrongDatasetType = 30;

// Gives, for example, "Time used writing data values 42 ms." from What and the watch's elapsed
// milliseconds.
std::string TimingLine(const char* what, const PerformanceTracking::TPerformanceTracker& watch) {
    return std::string(what) + std::to_string(static_cast<long long>(watch.GetElapsed())) + " ms.";
}

// Text of a value printed with Decimals decimals, the last "." removed for implied decimals.
std::string BoundText(double value, int decimals, bool implicitDecimals) {
    // For example, 12.5 with 2 decimals gives "12.50", and with implied decimals "1250".
    // AdjustWidths widens a column to that length.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    if (implicitDecimals) {
        auto point = text.rfind('.');
        if (point != std::string::npos)
            text.erase(point, 1);
    }
    return text;
}

// Whether Value printed with Decimals decimals reads back as Value.
bool PrintsExactly(double value, int decimals) {
    // Indexed by Decimals, which DecimalsNeeded keeps within 0 to 16; every power up to 1e16 is an
    // exact double. For 0.25 with 1 decimal, nearbyint(2.5) scaled back differs from 0.25 and the
    // printed text does not read back either. With 2 decimals, 25 / 100 equals 0.25, so it prints
    // exactly.
    static const double powers[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7, 1e8,
                                    1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16};
    const double scaled = std::nearbyint(value * powers[decimals]);
    // Both parts exact and the division correctly rounded: the decimal reads back as this quotient.
    if (std::fabs(scaled) < 9007199254740992.0 && scaled / powers[decimals] == value)
        return true;
    // When the exact quotient test cannot decide, the printed text is read back with strtod and
    // compared.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::strtod(buffer, nullptr) == value;
}

} // namespace

// Raises Decimals, never lowers it, until each value prints exactly, capped at 16; integers and
// system-missing values need none. Values 0.5 and 0.25 from a start of 0 give 1, then 2. Because
// the count carries over, NumericDecimals can feed it one run of values after another.
int DecimalsNeeded(const std::vector<double>& values, int decimals) {
    constexpr int MaxDecimals = 16;
    for (double value : values) {
        // Once the cap is reached, no later value can change the result.
        if (decimals >= MaxDecimals)
            break;
        if (IsSystemMissing(value) || value == std::floor(value))
            continue;
        while (decimals < MaxDecimals && !PrintsExactly(value, decimals))
            ++decimals;
    }
    return decimals;
}

// Returns the pieces between occurrences of Separator, with empty pieces kept. A text without the
// separator gives one piece, the whole text, and an empty text gives one empty piece.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    std::size_t position = 0;
    for (;;) {
        std::size_t found = text.find(separator, position);
        if (found == std::string::npos) {
            pieces.push_back(text.substr(position));
            return pieces;
        }
        pieces.push_back(text.substr(position, found - position));
        position = found + 1;
    }
}

// Becomes the current export before anything else, records the case and variable counts, and
// parses the selections, which throw ExcInfo on bad variable syntax. The target is listed as an
// output file only once parsing succeeded.
EXPORT::EXPORT(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
               const std::string& varSelection, const std::string& caseSelection)
    : MDataset(dataset), MTargetName(targetName), MFlags(flags) {
    TRACK("KVTstatExport::EXPORT::EXPORT");
    TheCurrentExport = this;
    SetAutoCreate(true);
    SetCaseCount(MDataset->CaseCount());
    MVarCount = static_cast<std::uint32_t>(MDataset->VariableCount());
    try {
        if (!varSelection.empty())
            ParseVarSelection(varSelection);
        if (!caseSelection.empty())
            MSelection.Parse(caseSelection);
    } catch (...) {
        // The destructor does not run for a half-built export.
        TheCurrentExport = nullptr;
        throw;
    }
    MOutputFiles.push_back(MTargetName);
}

EXPORT::~EXPORT() {
    // A later case-selection lookup must not reach a destroyed export.
    if (TheCurrentExport == this)
        TheCurrentExport = nullptr;
}

EXPORT* EXPORT::CurrentExport() { return TheCurrentExport; }

// Runs the export once if nobody has. Being noexcept, it turns every failure of Run into a trace
// line, since an exception leaving it would end the program.
void EXPORT::RunIfNotRun() noexcept {
    // Not on the way out of a failure or a stop: the export would be left half
    // done, and the stop late.
    if (MHasRun || std::uncaught_exceptions() > 0 || Shell::StopRequested())
        return;
    try {
        std::int32_t code = Run();
        if (code != 0)
            Tracker::AddTraceLine("Export run from the writer's destructor returned " + std::to_string(code));
    } catch (const ExcInfo& error) {
        Tracker::AddTraceLine("Export run from the writer's destructor failed: " + error.GetMessage());
    } catch (const std::exception& error) {
        Tracker::AddTraceLine(std::string("Export run from the writer's destructor failed: ") + error.what());
    } catch (...) {
        Tracker::AddTraceLine("Export run from the writer's destructor failed.");
    }
}

// Counts through IsVarSelected, so without a variable selection the count is MVarCount.
int EXPORT::SelectedVarCount() {
    int count = 0;
    for (std::uint32_t n = 1; n <= MVarCount; ++n)
        if (IsVarSelected(static_cast<int>(n)))
            ++count;
    return count;
}

// Set by CountSelectedCases, so it is meaningful only once a run has reached that step.
int EXPORT::SelectedCaseCount() { return MSelectedCases; }

// Without a selection every variable is selected. With one, MVarSelected is indexed by the 1-based
// number, so 0 or a number past its end is not selected.
bool EXPORT::IsVarSelected(int number) {
    if (MVarSelected.empty())
        return true;
    return number > 0 && static_cast<std::size_t>(number) < MVarSelected.size() &&
           MVarSelected[static_cast<std::size_t>(number)] != 0;
}

bool EXPORT::HasVariable(const std::string& name) const { return MDataset->HasVariable(name); }

// Gives the 1-based number of the named variable, or 0 when the dataset has no variable of that
// name.
std::uint32_t EXPORT::VariableNumber(const std::string& name) const {
    return HasVariable(name) ? static_cast<std::uint32_t>(MDataset->GetVariableIndex(name)) + 1 : 0;
}

// Fills the parts from the dataset's last write time; the result is always 0.
int EXPORT::GetFileDateTime(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
    FileUtils::TFileTime time = MDataset->GetLastWriteTime();
    year = time.Year;
    month = time.Month;
    day = time.Day;
    hour = time.Hour;
    minute = time.Minute;
    second = time.Second;
    return 0;
}

// MHasRun is set first, so RunIfNotRun does not start a second run even when this one fails or
// throws. MCompleted holds only for a result of 0.
std::int32_t EXPORT::Run() {
    TRACK("KVTstatExport::EXPORT::Run");
    MHasRun = true;
    Reset();
    const std::int32_t code = RunSteps();
    MCompleted = code == 0;
    return code;
}

// Keeps only the first nonzero code and its text, so a later failure in the closing steps cannot
// hide the cause. It returns Code so callers can write return Failure(...); a code of 0 records
// nothing.
int EXPORT::Failure(int code, const std::string& text) {
    if (code != 0 && MFailureCode == 0) {
        MFailureCode = code;
        MFailureText = text;
    }
    return code;
}

namespace {

// Without an error number the message names neither the file nor a cause, as in "The <format> file
// cannot be created".
std::string TargetFailureText(const std::string& format, const FileUtils::TFileName& target, const char* doing,
                              int error) {
    if (error == 0)
        return "The " + format + " file cannot be " + doing;
    return "The " + format + " file " + target.GetFullName() + " cannot be " + doing + ": " +
           FileUtils::WriteFailureCause(error);
}

} // namespace

int EXPORT::CreateFailure(const std::string& format, int error) {
    return Failure(1, TargetFailureText(format, MTargetName, "created", error));
}

int EXPORT::WriteFailure(const std::string& format, int error) {
    return Failure(1, TargetFailureText(format, MTargetName, "written", error));
}

// Returns the recorded failure text when Code is the recorded code. Otherwise, for a nonzero code,
// it returns the output file's failure text; when that is empty or the code is 0, it returns the
// generic text for the code.
std::string EXPORT::ResultText(std::int32_t code) const {
    if (code != 0 && code == MFailureCode)
        return MFailureText;
    const std::string output = code != 0 ? OutputFailureText() : std::string();
    return output.empty() ? GetErrorCodeText(code) : output;
}

// Records the output file's code and text; a file whose code is 0 records nothing.
int EXPORT::OutputFailure(const TOutputFile& file) { return Failure(file.Code(), file.FailureText()); }

namespace {

// "Name: first; second".
std::string VariableLine(const std::string& variable, const std::vector<std::string>& items) {
    std::string line = variable + ": ";
    for (std::size_t i = 0; i < items.size(); ++i)
        line += (i == 0 ? "" : "; ") + items[i];
    return line;
}

} // namespace

// Nothing is noted for an empty list. This kind of line takes the variable by name and keeps the
// order of the calls; the other kinds take its number and are sorted by it in the warning. Each
// note also makes File the one the warning names, so the last file noted wins.
void EXPORT::NoteMissingLeftOut(const std::string& file, const std::string& variable,
                                const std::vector<std::string>& leftOut) {
    if (leftOut.empty())
        return;
    MLeftOutFile = file;
    MLeftOutLines.push_back(VariableLine(variable, leftOut));
}

void EXPORT::NoteMissingTakenIn(const std::string& file, std::uint32_t number,
                                const std::vector<std::string>& takenIn) {
    if (takenIn.empty())
        return;
    MLeftOutFile = file;
    MTakenInLines.emplace_back(number, VariableLine(Desc(number).Name, takenIn));
}

// Each value is listed in its NumberText form.
void EXPORT::NoteMissingMisread(const std::string& file, std::uint32_t number, const std::vector<double>& values) {
    if (values.empty())
        return;
    std::vector<std::string> items;
    for (double value : values)
        items.push_back(NumberText(value));
    MLeftOutFile = file;
    MMisreadLines.emplace_back(number, VariableLine(Desc(number).Name, items));
}

// Each label appears as "value = label", with both parts passed through NamedText.
void EXPORT::NoteLabelsLeftOut(const std::string& file, std::uint32_t number, const std::vector<TStringLabel>& labels) {
    if (labels.empty())
        return;
    std::vector<std::string> items;
    for (const TStringLabel& label : labels)
        items.push_back(NamedText(label.Value) + " = " + NamedText(label.Label));
    MLeftOutFile = file;
    MLabelsLeftOutLines.emplace_back(number, VariableLine(Desc(number).Name, items));
}

// Lists the texts of variable Number that the reader counts as valid but that, compared through
// Key, equal one of MissingKeys, or, with BlankIsMissing, compare empty. Each text is listed once,
// in the order of its first case, so the result stays small however many cases there are.
std::vector<std::string> EXPORT::ValidTextsTakenAsMissing(std::uint32_t number,
                                                          const std::vector<std::string>& missingKeys,
                                                          const TTextKey& key, bool blankIsMissing) {
    std::vector<std::string> found;
    const VarDesc& desc = Desc(number);
    const int var = static_cast<int>(number) - 1;
    const int type = MDataset->GetVariable(var)->GetType();
    // Without string missing values, without keys, or for a variable that is not a string, no case
    // is read. Only the blank texts noted earlier that are not missing values themselves are
    // returned.
    if (desc.Missing.Strings.empty() || missingKeys.empty() ||
        (type != KVTstat::TVariable::FIXED_STRING && type != KVTstat::TVariable::DYNAMIC_STRING)) {
        // No value meets a missing value: only the blanks the writer's pass noted.
        if (blankIsMissing)
            for (const std::string& text : desc.BlankTexts)
                if (!desc.IsMissingString(text))
                    found.push_back(text);
        return found;
    }
    KVTstat::TFixedStringVariable* fixed =
        type == KVTstat::TVariable::FIXED_STRING ? MDataset->GetFixedStringVariable(var) : nullptr;
    KVTstat::TDynamicStringVariable* dynamic = fixed ? nullptr : MDataset->GetDynamicStringVariable(var);
    // The transparent comparator lets Keys be searched with the string_view from Key without
    // building a string.
    const std::set<std::string, std::less<>> keys(missingKeys.begin(), missingKeys.end());
    std::set<std::string, std::less<>> taken; // what Found holds: few texts, whatever the number of cases
    std::string value, scratch;
    ForEachCaseRun(MDataset->CaseCount(), [&](int first, int last) {
        Shell::CheckStop();
        for (int index = first; index <= last; ++index) {
            value = fixed ? fixed->GetValue(index) : dynamic->GetValue(index);
            // The reader counts an empty text and the missing values themselves as missing.
            if (value.empty() || desc.IsMissingString(value))
                continue;
            // Key may return a view into Scratch, so the view is used before the next case
            // overwrites Scratch. With a trimming key and a missing value "NA", a value "NA  "
            // that IsMissingString does not match is found here.
            const std::string_view compared = key(value, scratch);
            if (keys.find(compared) == keys.end() && !(blankIsMissing && compared.empty()))
                continue;
            // Taken filters out duplicates while Found keeps the first-seen order.
            if (taken.insert(value).second)
                found.push_back(value);
        }
    });
    return found;
}

// Compares texts trimmed, with blanks counting as missing: each missing value is trimmed into a
// key, and each case's text is trimmed before the lookup.
void EXPORT::NoteRecodedTextsTakenAsMissing(const std::string& file, std::uint32_t number) {
    const VarDesc& desc = Desc(number);
    std::vector<std::string> keys;
    for (const KVTstat::TStringMissing& missing : desc.Missing.Strings)
        keys.push_back(Trim(missing.Value));
    // Scratch holds the trimmed copy, so the returned view stays valid until the next call.
    const auto trimmed = [](const std::string& text, std::string& scratch) -> std::string_view {
        scratch = Trim(text);
        return scratch;
    };
    NoteMissingTakenIn(file, number, NamedTexts(ValidTextsTakenAsMissing(number, keys, trimmed, true)));
}

// Keeps flags per variable number: bit 1 for a held system-missing value, and bit 2 for any other
// value, which NoteLowValuesTakenIn reports as LO.
void EXPORT::NoteHeldLowValue(std::uint32_t number, double value) {
    // Grows once to cover every description (DescCount() + 1 entries, index 0 unused), or further
    // when Number lies past them.
    if (MLowValues.size() <= number)
        MLowValues.resize(DescCount() + 1 > number ? DescCount() + 1 : number + 1);
    MLowValues[number] |= value == SpssSysmis ? 1 : 2;
}

// Turns the flags into taken-in lines: system-missing, and also LO when LoToo is set, for each
// variable whose description does not already count that value as missing. The flags are cleared
// afterwards, so each file reports only its own values.
void EXPORT::NoteLowValuesTakenIn(const std::string& file, bool loToo) {
    for (std::uint32_t n = 1; n < MLowValues.size(); ++n) {
        if (MLowValues[n] == 0)
            continue;
        std::vector<std::string> taken;
        const VarDesc& desc = Desc(n);
        if ((MLowValues[n] & 1) && !desc.IsMissingValue(SpssSysmis))
            taken.push_back(NumberText(SpssSysmis) + " (system-missing)");
        if (loToo && (MLowValues[n] & 2) && !desc.IsMissingValue(SpssLo))
            taken.push_back(NumberText(SpssLo) + " (LO)");
        NoteMissingTakenIn(file, n, taken);
    }
    MLowValues.clear();
}

// Every variable is named: a reader of the warning must be able to find each
// one. A window that shows it may shorten it.
std::string EXPORT::MissingLeftOutWarning() const {
    // Returns an empty string when nothing was noted, so callers can test the text for emptiness.
    if (MLeftOutLines.empty() && MTakenInLines.empty() && MMisreadLines.empty() && MLabelsLeftOutLines.empty())
        return {};
    // Each part continues this sentence. The first joins it directly, and later ones start a new
    // line with "It also", as in "...but the X file cannot hold every missing value... It also
    // counts these values...".
    std::string text = "The export is complete, but the " + MLeftOutFile;
    bool first = true;
    const auto part = [&](const char* says) {
        text += first ? "" : "\nIt also";
        text += says;
        first = false;
    };
    // Lines noted as the variables' dictionary or data was written, in the variables' order.
    const auto byVariable = [&](std::vector<std::pair<std::uint32_t, std::string>> lines) {
        // Lines is a copy, so this const member sorts without touching the notes. The stable sort
        // keeps the lines of one variable in the order they were noted.
        std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& line : lines)
            text += "\n" + line.second;
    };
    // These lines carry no number and stay in the order they were noted.
    if (!MLeftOutLines.empty()) {
        part(" cannot hold every missing value: these values count as valid there.");
        for (const std::string& line : MLeftOutLines)
            text += "\n" + line;
    }
    if (!MTakenInLines.empty()) {
        // Texts it compares without the blanks that pad them, or as it holds them.
        part(" counts these values as missing, though the reader counts them as valid:");
        byVariable(MTakenInLines);
    }
    if (!MMisreadLines.empty()) {
        part(" holds these missing values in digits that some programs read as the number next to them, so that"
             " there a value beside them counts as missing or valid otherwise than in the reader:");
        byVariable(MMisreadLines);
    }
    if (!MLabelsLeftOutLines.empty()) {
        part(" leaves out the labels of these values, which it writes as blanks:");
        byVariable(MLabelsLeftOutLines);
    }
    return text;
}

// Tries every listed file: a failure, thrown or returned, is traced and the loop goes on, since a
// noexcept function must not throw.
void EXPORT::RemoveOutputFiles() noexcept {
    for (const FileUtils::TFileName& file : MOutputFiles) {
        try {
            if (!FileUtils::DeleteFile(file))
                Tracker::AddTraceLine("The incomplete export file " + file.GetFullName() + " could not be removed.");
        } catch (...) {
            Tracker::AddTraceLine("The incomplete export file " + file.GetFullName() + " could not be removed.");
        }
    }
}

// The order matters. Kinds and bounds come before the descriptions that copy them, widths are set
// before the scan and the header, and names are fixed after the output opens and before the
// header. The first nonzero code stops every later step, yet the timing lines are still traced
// once the output is open.
int EXPORT::RunSteps() {
    PerformanceTracking::TPerformanceTracker watch;
    int code = PrepareDataset();
    if (code == 0)
        code = CountSelectedCases();
    if (code == 0)
        code = PrepareVarDescs();
    if (code != 0)
        return code;
    AdjustWidths();
    if (MRecodeStrings || MSumTextSizes)
        code = ScanValues();
    if (code == 0)
        code = OpenOutput();
    if (code != 0)
        return code;
    FixVarNames();
    code = WriteHeader();
    // CountSelectedCases and ScanValues leave the case position at the end, so the cases start
    // again from the first.
    if (code == 0)
        code = Rewind();
    if (code == 0)
        code = AfterHeader();
    Tracker::AddTraceLine(TimingLine("Time used before writing data values ", watch));
    watch.Restart();
    if (code == 0)
        code = WriteCases();
    if (code == 0)
        code = AfterData();
    if (code == 0)
        code = CloseOutput();
    Tracker::AddTraceLine(TimingLine("Time used writing data values ", watch));
    return code;
}

// NaN and infinities become system-missing; for example, +inf is written as missing. The flag
// tells the writer that the value is system-missing.
inline int EXPORT::PassNumeric(int number, double value) {
    if (!std::isfinite(value))
        value = KVTstat::SysMissValue;
    return WriteNumeric(number, value, value == KVTstat::SysMissValue);
}

int EXPORT::WriteCases() {
    // Clears MMayHaveMissing on every way out of this function, an exception included, so the
    // flags do not outlive the data pass.
    struct TForget {
        std::vector<std::uint8_t>& Flags;
        ~TForget() { Flags.clear(); }
    } forget{MMayHaveMissing};

    // The typed variables and the selected numbers are fetched once, not per
    // value. Every case walks the whole table, so an entry is kept small: a
    // wide dataset's table then stays in the processor's cache from one case
    // to the next.
    struct TColumn {
        std::uint32_t Number;
        std::int32_t Kind;
        // Of a numeric column, its slot in the case batch; else its variable
        // in the list of its kind.
        std::uint32_t Slot;
    };
    // Built in variable order. Slot indexes the list of the column's kind, so selected variables
    // that are numeric, fixed string and numeric get slots 0, 0 and 1.
    std::vector<TColumn> columns;
    std::vector<KVTstat::TFixedStringVariable*> fixed;
    std::vector<KVTstat::TDynamicStringVariable*> dynamic;
    std::vector<KVTstat::TDateVariable*> dates;
    // Numeric values are read a run of cases at a time, decoded in one pass,
    // instead of one call with its checks per value.
    std::vector<KVTstat::TNumericVariable*> numeric;
    for (std::uint32_t n = 1; n <= MVarCount; ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        const int index = static_cast<int>(n) - 1;
        TColumn column{n, MKinds[n], 0};
        switch (column.Kind) {
        case KVTstat::TVariable::NUMERIC:
            column.Slot = static_cast<std::uint32_t>(numeric.size());
            numeric.push_back(MDataset->GetNumericVariable(index));
            break;
        case KVTstat::TVariable::FIXED_STRING:
            column.Slot = static_cast<std::uint32_t>(fixed.size());
            fixed.push_back(MDataset->GetFixedStringVariable(index));
            break;
        case KVTstat::TVariable::DYNAMIC_STRING:
            column.Slot = static_cast<std::uint32_t>(dynamic.size());
            dynamic.push_back(MDataset->GetDynamicStringVariable(index));
            break;
        default:
            column.Slot = static_cast<std::uint32_t>(dates.size());
            dates.push_back(MDataset->GetDateVariable(index));
            break;
        }
        columns.push_back(column);
    }
    // A writer that takes the numeric values of a case at once gets the rest one by one.
    std::vector<std::uint32_t> numericNumbers;
    // The numeric numbers are collected in the same order as the batch's variables, so slot i of
    // the batch belongs to NumericNumbers[i].
    if (MNumericCases) {
        for (const TColumn& column : columns)
            if (column.Kind == KVTstat::TVariable::NUMERIC)
                numericNumbers.push_back(column.Number);
        std::erase_if(columns, [](const TColumn& column) { return column.Kind == KVTstat::TVariable::NUMERIC; });
    }
    // The numeric variables move into the batch; the column table keeps only their slots.
    TCaseBatch batch(std::move(numeric), MDataset->CaseCount());
    // A wide batch reads the numeric values without their variables' handles:
    // every handle the cases are not read through goes (on a read-only
    // dataset), and the batch takes its room.
    if (!batch.NeedsHandles())
        for (std::uint32_t n = 1; n <= MVarCount; ++n) {
            // Every numeric handle and every unselected one is released; selected string and date
            // variables keep theirs for the loop below.
            Shell::CheckStop();
            if (MKinds[n] == KVTstat::TVariable::NUMERIC || !IsVarSelected(static_cast<int>(n)))
                MDataset->ReleaseVariable(static_cast<int>(n) - 1);
        }
    // Indexed 1-based like the descriptions; an entry is nonzero when the variable has numeric
    // missing values, for the writers to use during the pass.
    MMayHaveMissing.assign(DescCount() + 1, 1);
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        MMayHaveMissing[n] = !Desc(n).Missing.Values.empty();
    }

    int code = 0;
    // AtEnd advances MCaseNumber to the next case before the check, so an unselected case is
    // skipped by continue without a step of its own.
    while (code == 0 && !AtEnd()) {
        // A case of even the widest dataset is written in a few milliseconds.
        Shell::CheckStop();
        if (!IsCaseSelected())
            continue;
        // Every written case is bracketed by BeginCase and EndCase; a nonzero code from any step
        // ends the loop with that code.
        code = BeginCase();
        if (code != 0)
            break;
        if (MWriteCaseTexts) {
            code = ReadCaseText();
            if (code == 0)
                code = WriteCaseText();
        }
        // MCaseNumber is 1-based, while the dataset's values are indexed from 0.
        const int index = static_cast<int>(MCaseNumber) - 1;
        // The batch is moved to the case at most once, and only when a numeric column is met.
        bool moved = false;
        if (code == 0 && !numericNumbers.empty()) {
            batch.MoveTo(index);
            code = WriteNumericCase(batch, numericNumbers);
        }
        for (std::size_t c = 0; c < columns.size() && code == 0; ++c) {
            const TColumn column = columns[c];
            const int n = static_cast<int>(column.Number);
            SetCurrent(column.Number);
            switch (column.Kind) {
            case KVTstat::TVariable::NUMERIC: {
                if (!moved) {
                    batch.MoveTo(index);
                    moved = true;
                }
                code = PassNumeric(n, batch.Value(column.Slot));
                break;
            }
            case KVTstat::TVariable::FIXED_STRING: {
                std::string text = fixed[column.Slot]->GetValue(index);
                // With recoding, a text is written as the number RecodeValue gives, and as missing
                // when that number is system-missing.
                if (MRecodeStrings) {
                    double recoded = CurrentDesc().RecodeValue(text);
                    code = WriteNumeric(n, recoded, recoded == KVTstat::SysMissValue);
                } else {
                    code = WriteString(n, text.c_str(), true);
                }
                break;
            }
            case KVTstat::TVariable::DYNAMIC_STRING: {
                std::string text = dynamic[column.Slot]->GetValue(index);
                if (MRecodeStrings) {
                    double recoded = CurrentDesc().RecodeValue(text);
                    code = WriteNumeric(n, recoded, recoded == KVTstat::SysMissValue);
                } else {
                    const std::uint32_t width = CurrentDesc().Width;
                    // Width counts characters in single-byte outputs and bytes in the others, as
                    // FillVarDesc sets it, so the kept length comes from the matching Unicode
                    // helper.
                    if (text.size() > width)
                        text.resize(MSingleByteTexts ? Unicode::UTF8CharactersLength(text, width)
                                                     : Unicode::UTF8PrefixLength(text, width));
                    code = WriteString(n, text.c_str(), false);
                }
                break;
            }
            // Any other kind is a date, as in the column table built above.
            default: code = WriteDate(n, dates[column.Slot]->GetValue(index)); break;
            }
        }
        if (code == 0)
            code = EndCase();
    }
    return code;
}

// Slot i of the batch is variable Numbers[i]; writing stops at the first nonzero code.
int EXPORT::WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) {
    int code = 0;
    for (std::size_t slot = 0; slot < numbers.size() && code == 0; ++slot)
        code = PassNumeric(static_cast<int>(numbers[slot]), batch.Value(slot));
    return code;
}

// Fills the 1-based tables MKinds, MMins and MMaxes; index 0 stays unused.
int EXPORT::PrepareDataset() {
    if (MDataset->GetType() != 1)
        return WrongDatasetType;
    SetCaseCount(MDataset->CaseCount());
    // Bounds stay system-missing unless computed, and numeric bounds are computed only when
    // MMinMaxWanted is set.
    MMins.assign(MVarCount + 1, KVTstat::SysMissValue);
    MMaxes.assign(MVarCount + 1, KVTstat::SysMissValue);
    MKinds.assign(MVarCount + 1, 0);
    for (std::uint32_t n = 1; n <= MVarCount; ++n) {
        Shell::CheckStop();
        const int index = static_cast<int>(n) - 1;
        MKinds[n] = MDataset->GetVariableType(index);
        if (MKinds[n] == KVTstat::TVariable::NUMERIC && MMinMaxWanted) {
            ComputeMinMax(MDataset->GetNumericVariable(index), GetCaseCount(), MMins[n], MMaxes[n]);
        } else if (MKinds[n] == KVTstat::TVariable::DATE) {
            // Date bounds are numbers of the form year * 10000 + month * 100 + day. The last day
            // of year 2000 would give 20001231, and the minimum is the first year times 10000.
            MMins[n] = KVTstat::TDate::MinYear() * 10000.0;
            MMaxes[n] = KVTstat::TDate::MaxYear() * 10000.0 + 1231;
        }
    }
    return 0;
}

// Finds the bounds of the non-missing values, reading a run at a time; both stay system-missing
// when every value is missing. Values 5, 3, 8 give min 3 and max 8.
void EXPORT::ComputeMinMax(KVTstat::TNumericVariable* variable, int caseCount, double& min, double& max) {
    min = KVTstat::SysMissValue;
    max = KVTstat::SysMissValue;
    bool found = false;
    std::vector<double> values;
    ForEachValueRun(*variable, caseCount, values, [&](const std::vector<double>& run) {
        for (double value : run) {
            if (IsSystemMissing(value))
                continue;
            if (!found) {
                min = max = value;
                found = true;
            } else if (value <= min) {
                min = value;
            } else if (value >= max) {
                max = value;
            }
        }
        return true;
    });
}

// Without an active selection every case counts. Otherwise each case is tested through
// IsCaseSelected as AtEnd walks them, which leaves the position past the last case.
int EXPORT::CountSelectedCases() {
    if (!MSelection.IsActive()) {
        MSelectedCases = GetCaseCount();
        return 0;
    }
    MSelectedCases = 0;
    Rewind();
    while (!AtEnd())
        if (IsCaseSelected())
            ++MSelectedCases;
    return PrepareDataset();
}

int EXPORT::Rewind() {
    MCaseNumber = 0;
    return 0;
}

bool EXPORT::AtEnd() {
    const bool atEnd = static_cast<std::int64_t>(MCaseNumber) == MDataset->CaseCount();
    ++MCaseNumber;
    return atEnd;
}

// IsSelected throws ExcInfo 2 for a selection that was parsed but not compiled, so such an export
// fails at the first case tested.
bool EXPORT::IsCaseSelected() { return !MSelection.IsActive() || MSelection.IsSelected(MCaseNumber); }

// The list holds at most this case's documentation, and nothing when that text is empty.
int EXPORT::ReadCaseText() {
    if (!MWriteCaseTexts)
        return 0;
    MCaseTexts.clear();
    MCaseText = MDataset->GetCaseDocumentation(static_cast<int>(MCaseNumber) - 1);
    // WriteCaseText writes the list, so the case's text goes into it.
    if (!MCaseText.empty())
        MCaseTexts.push_back(MCaseText);
    return 0;
}

// Rebuilds the descriptions from scratch, one per variable in dataset order, so description n is
// variable n.
int EXPORT::PrepareVarDescs() {
    Clear();
    SetAutoCreate(true);
    // The study abstract becomes the dataset text, added even when it is empty.
    std::string abstract = MDataset->GetStudyDescription().GetScope().GetAbstract().GetText().GetValue();
    DatasetTexts.push_back(abstract);
    for (std::uint32_t n = 1; n <= MVarCount; ++n) {
        Shell::CheckStop();
        KVTstat::TVariable* variable = MDataset->GetVariable(static_cast<int>(n) - 1);
        AddDesc(variable->GetName(), variable->GetLabel());
        SetCurrent(n);
        // FillVarDesc works on the current description, so SetCurrent must come first.
        FillVarDesc(n);
        VarDesc& desc = CurrentDesc();
        if (desc.Kind == VarDesc::DATE)
            desc.SetWidth(static_cast<std::uint32_t>(DateWidth()));
        MKinds[n] = variable->GetType();
        // The bounds from PrepareDataset replace those FillVarDesc set; for a numeric variable
        // they are system-missing when bounds were not wanted.
        desc.Min = MMins[n];
        desc.Max = MMaxes[n];
        // The description holds what the writers need: what the variable read
        // for it need not stay in memory for every variable of a wide dataset.
        MDataset->ReleaseVariableParts(static_cast<int>(n) - 1);
    }
    return 0;
}

// Copies what the writers need from variable Number into the current description;
// SetCurrent(Number) must have been called first.
void EXPORT::FillVarDesc(std::uint32_t number) {
    const int index = static_cast<int>(number) - 1;
    KVTstat::TVariable* variable = MDataset->GetVariable(index);
    VarDesc& desc = CurrentDesc();
    const int type = variable->GetType();
    // Both tables are indexed by the type code, pairing codes 0 to 3 with numeric, fixed string,
    // dynamic string and date.
    static const std::uint32_t kinds[] = {VarDesc::NUMERIC, VarDesc::SHORT_STRING, VarDesc::LONG_STRING, VarDesc::DATE};
    static const char letters[] = {'N', 'A', 'A', 'D'};
    desc.Kind = kinds[type];
    // A width that is unset or not positive falls back to 255 for dynamic strings and to 8
    // otherwise.
    const std::uint32_t defaultWidth = type == KVTstat::TVariable::DYNAMIC_STRING ? 255 : 8;

    desc.SetName(variable->GetName());
    desc.SetLabel(variable->GetLabel());
    desc.SetTypeLetter(letters[type], static_cast<std::uint8_t>(variable->GetFormatCode()));
    // An unset record or start position becomes 0.
    desc.Record = KVTstat::IsIntNotSet(variable->GetRecord()) ? 0 : static_cast<std::uint32_t>(variable->GetRecord());
    desc.StartPos =
        KVTstat::IsIntNotSet(variable->GetStartPos()) ? 0 : static_cast<std::uint32_t>(variable->GetStartPos());
    const int width = variable->GetWidth();
    desc.SetWidth(KVTstat::IsIntNotSet(width) || width <= 0 ? defaultWidth : static_cast<std::uint32_t>(width));
    // The dataset allows widths up to 1000; a description holds one byte.
    desc.ValueColWidth = static_cast<std::uint8_t>(std::min(variable->GetValueColWidth(), 255));
    desc.LabelColWidth = static_cast<std::uint8_t>(std::min(variable->GetLabelColWidth(), 255));
    std::string documentation = variable->GetDocumentation().GetText();
    if (!documentation.empty())
        desc.DocTexts.push_back(documentation);

    switch (type) {
    case KVTstat::TVariable::NUMERIC: {
        auto* numeric = MDataset->GetNumericVariable(index);
        desc.Min = numeric->GetMin();
        desc.Max = numeric->GetMax();
        // Decimals come from the variable or, when unset there, from its values;
        // DecimalsFromValues records which source was used.
        desc.Decimals = static_cast<std::uint32_t>(NumericDecimals(numeric));
        desc.DecimalsFromValues = KVTstat::IsIntNotSet(numeric->GetDecimals());
        desc.ImplicitDecimals = numeric->GetImplicitDecimals();
        // Copies of value labels are not cheap: a variable without any keeps the empty ones.
        if (numeric->GetCategories().Count() > 0)
            desc.Categories = NumericValueLabels(numeric->GetCategories());
        const int measure = numeric->GetMeasure();
        // A measure outside 0 to 3 leaves the description's own measure.
        if (measure >= 0 && measure <= 3)
            desc.SetMeasure(static_cast<std::uint8_t>(measure));
        // The variable's three missing-value slots are turned by NumericMissingAsRead into the
        // description's list.
        desc.Missing.Values =
            NumericMissingAsRead({numeric->GetMissing(0), numeric->GetMissing(1), numeric->GetMissing(2)});
        break;
    }
    case KVTstat::TVariable::FIXED_STRING: {
        auto* fixed = MDataset->GetFixedStringVariable(index);
        desc.Kind = VarDesc::SHORT_STRING;
        // Widths count the bytes of the output's encoding: one a character in
        // the single-byte outputs, in the others as many as UTF-8 needs.
        if (!KVTstat::IsIntNotSet(fixed->GetLength()) && fixed->GetLength() > 0)
            desc.DeclaredWidth = static_cast<std::uint32_t>(fixed->GetLength());
        const int length = MSingleByteTexts ? fixed->GetLength() : fixed->GetBytes();
        if (!KVTstat::IsIntNotSet(length) && length > 8)
            desc.SetWidth(static_cast<std::uint32_t>(length));
        desc.Categories = fixed->GetCategories();
        for (int slot = 0; slot < 3; ++slot) {
            KVTstat::TStringMissing missing = fixed->GetMissing(slot);
            // Only discrete missing values are carried over, read from three slots.
            if (missing.Kind == KVTstat::DISCRETE)
                desc.AddStringMissing(missing.Value);
        }
        break;
    }
    case KVTstat::TVariable::DYNAMIC_STRING: desc.Kind = VarDesc::LONG_STRING; break;
    default:
        // Date descriptions are bounded by years here; PrepareVarDescs then replaces Min and Max
        // with the bounds from PrepareDataset.
        desc.Kind = VarDesc::DATE;
        desc.Min = KVTstat::TDate::MinYear();
        desc.Max = KVTstat::TDate::MaxYear();
        break;
    }
}

// Stored decimals win. Only an unset count walks the values, and the walk stops once 16 are
// needed, because DecimalsNeeded cannot go higher.
int EXPORT::NumericDecimals(KVTstat::TNumericVariable* variable) {
    const int decimals = variable->GetDecimals();
    if (!KVTstat::IsIntNotSet(decimals))
        return decimals;
    // Never set: the count that prints every value exactly.
    int needed = 0;
    std::vector<double> values;
    ForEachValueRun(*variable, MDataset->CaseCount(), values, [&](const std::vector<double>& run) {
        needed = DecimalsNeeded(run, needed);
        return needed < 16;
    });
    return needed;
}

// Widens each numeric description, never narrowing it, to fit its bounds as BoundText prints them
// and each missing value's text. With Width 8 and Max 123456.75 at 2 decimals, "123456.75" has 9
// characters, so Width becomes 9.
void EXPORT::AdjustWidths() {
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        VarDesc& desc = Desc(n);
        if (desc.Kind != VarDesc::NUMERIC)
            continue;
        auto widen = [&desc](const std::string& text) {
            if (text.size() > desc.Width)
                desc.SetWidth(static_cast<std::uint32_t>(text.size()));
        };
        const int decimals = static_cast<int>(desc.Decimals);
        if (desc.Min != KVTstat::SysMissValue)
            widen(BoundText(desc.Min, decimals, desc.ImplicitDecimals));
        if (desc.Max != KVTstat::SysMissValue)
            widen(BoundText(desc.Max, decimals, desc.ImplicitDecimals));
        for (const auto& missing : desc.Missing.Values) {
            if (missing.Value == KVTstat::SysMissValue)
                continue;
            // Missing values print through DoubleToString, not with the variable's decimals;
            // implied decimals drop the point as they do for the bounds.
            std::string text = TypeConversion::DoubleToString(missing.Value);
            if (desc.ImplicitDecimals) {
                auto point = text.rfind('.');
                if (point != std::string::npos)
                    text.erase(point, 1);
            }
            widen(text);
        }
    }
}

// Walks the cases only when there is something to learn: recode tables for text values, or summed
// sizes of long texts. Recode values come from every case, sizes only from the selected ones.
int EXPORT::ScanValues() {
    if (MRecodeStrings)
        for (std::uint32_t n = 1; n <= DescCount(); ++n)
            Desc(n).Recoded = true;
    // When only sizes are wanted and no selected variable is a long string, nothing is walked.
    if (MSumTextSizes && !MRecodeStrings) {
        bool anyLong = false;
        for (std::uint32_t n = 1; n <= MVarCount && !anyLong; ++n)
            anyLong = IsVarSelected(static_cast<int>(n)) && Desc(n).Kind == VarDesc::LONG_STRING;
        if (!anyLong)
            return 0;
    }
    int code = Rewind();
    // Only text and date values are scanned: a dataset of numbers is not walked.
    std::vector<std::uint32_t> scanned;
    for (std::uint32_t n = 1; n <= MVarCount; ++n) {
        // Dynamic strings and dates are always scanned in a walk; fixed strings are scanned only
        // when recoding, since their sizes are not summed.
        const bool text = MKinds[n] == KVTstat::TVariable::DYNAMIC_STRING || MKinds[n] == KVTstat::TVariable::DATE ||
                          (MKinds[n] == KVTstat::TVariable::FIXED_STRING && MRecodeStrings);
        if (text && IsVarSelected(static_cast<int>(n)))
            scanned.push_back(n);
    }
    if (scanned.empty())
        return code;
    while (code == 0 && !AtEnd()) {
        Shell::CheckStop();
        const int index = static_cast<int>(MCaseNumber) - 1;
        // Tested once per case, before its variables are read.
        const bool sumSizes = MSumTextSizes && IsCaseSelected();
        for (std::size_t s = 0; s < scanned.size() && code == 0; ++s) {
            const std::uint32_t n = scanned[s];
            VarDesc& desc = Desc(n);
            switch (MKinds[n]) {
            case KVTstat::TVariable::FIXED_STRING:
                if (MRecodeStrings)
                    code =
                        desc.AddRecodeValue(MDataset->GetFixedStringVariable(static_cast<int>(n) - 1)->GetValue(index));
                break;
            case KVTstat::TVariable::DYNAMIC_STRING:
            case KVTstat::TVariable::DATE: {
                const int var = static_cast<int>(n) - 1;
                std::string text = MKinds[n] == KVTstat::TVariable::DATE
                                       ? MDataset->GetDateVariable(var)->GetValue(index).ToString()
                                       : MDataset->GetDynamicStringVariable(var)->GetValue(index);
                if (MRecodeStrings)
                    code = desc.AddRecodeValue(text);
                // A stored long text holds at most 255 bytes after its length byte.
                if (sumSizes)
                    desc.AddLongStringLength(static_cast<std::uint8_t>(std::min<std::size_t>(text.size(), 255)));
                break;
            }
            default: break;
            }
        }
    }
    return code;
}

// Items are separated by ", ", and an item is one name or two names joined by "-". Every name is
// trimmed and must exist, or ExcInfo 104 is thrown, which the constructor passes on. Once parsed,
// only the listed variables are selected.
void EXPORT::ParseVarSelection(const std::string& text) {
    // A blank selection is an error with code 1, not a selection of every variable.
    if (Trim(text).empty())
        throw ExcInfo(1, "Empty variable selection");
    std::vector<std::string> items = Split(text, ", ");
    // Indexed 1-based with index 0 unused. VariableNumber gives 0 only for an unknown name, which
    // the loop rejects first.
    MVarSelected.assign(MVarCount + 1, 0);
    for (const std::string& item : items) {
        std::vector<std::string> names = Split(item, "-");
        // "x-y" is a range, while "x-y-z" gives three names and is rejected.
        if (names.size() > 2)
            throw ExcInfo(104, "Invalid syntax in variable selection");
        for (std::string& name : names) {
            name = Trim(name);
            if (!HasVariable(name))
                throw ExcInfo(104, "Unknown variable name in variable selection syntax");
        }
        if (names.size() == 1)
            MVarSelected[VariableNumber(names[0])] = 1;
        else
            SelectBetween(names[0], names[1]);
    }
}

// Selects every variable that GetVariableNamesBetween gives for the two names.
void EXPORT::SelectBetween(const std::string& first, const std::string& last) {
    for (const std::string& name : KVTstat::GetVariableNamesBetween(*MDataset, first, last))
        MVarSelected[VariableNumber(name)] = 1;
}

} // namespace KVTstatExport
