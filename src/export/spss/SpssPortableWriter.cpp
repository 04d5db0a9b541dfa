#include "export/spss/SpssPortableWriter.h"

#include "export/NameRepair.h"
#include "export/NamedTexts.h"
#include "export/ValueLabels.h"
#include "export/spss/SpssMissingValues.h"
#include "export/spss/SpssNames.h"
#include "foundation/DateConversion.h"
#include "foundation/FileUtils.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Date.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace KVTstatExport {

namespace {

constexpr int Precision = 11;
constexpr std::size_t MaxText = 255;
// The file keeps value labels of strings up to 8 bytes, and 8 bytes of a
// string missing value.
constexpr std::size_t ShortStringBytes = 8;
constexpr int FormatA = 1, FormatF = 5, FormatEDATE = 38;

const char* const SplashStrings[] = {
    "\xC1\xE2\xC3\xC9\xC9\x40\xE2\xD7\xE2\xE2\x40\xD7\xD6\xD9\xE3\x40\xC6\xC9\xD3\xC5"
    "\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40\x40",
    "ASCII SPSS PORT FILE                    ", "00000-0000-0000-0000--------------------",
    "!3#))0303300/240&),%00000000000000000000", "0200002'220'&)3000#000000000000000000000"};

bool IsString(const VarDesc& desc) { return desc.Kind == VarDesc::SHORT_STRING || desc.Kind == VarDesc::LONG_STRING; }

int StringWidth(const VarDesc& desc) { return static_cast<int>(std::clamp<std::uint32_t>(desc.Width, 1, MaxText)); }

// Text in the portable set, cut or padded with blanks to Width: readers take
// a string value as wide as its variable.
std::string Fitted(const std::string& text, std::size_t width) {
    std::string fitted = PortableText(text, width);
    fitted.resize(width, ' ');
    return fitted;
}

} // namespace

EXPORT_SPSSPORT::EXPORT_SPSSPORT(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                                 const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection) {
    // The target appears only when the whole file is written, so a failed
    // export has no output to remove and leaves an old file in place.
    MOutputFiles.clear();
    // Each character becomes at least one: a cut in characters loses nothing
    // the value's field holds once converted.
    MSingleByteTexts = true;
}

EXPORT_SPSSPORT::~EXPORT_SPSSPORT() { RunIfNotRun(); }

void EXPORT_SPSSPORT::Reset() { MMinMaxWanted = false; }

// A fixed string holds its length in characters, and their stand-ins may
// take more ("EUR" for "€"): its column is as wide as its longest value
// needs, as far as the file allows.
int EXPORT_SPSSPORT::PrepareVarDescs() {
    const int code = EXPORT::PrepareVarDescs();
    for (std::uint32_t n = 1; n <= DescCount() && code == 0; ++n) {
        if (Kind(n) != KVTstat::TVariable::FIXED_STRING || !IsVarSelected(static_cast<int>(n)))
            continue;
        KVTstat::TFixedStringVariable* variable = Dataset()->GetFixedStringVariable(static_cast<int>(n) - 1);
        std::size_t widest = Desc(n).Width;
        for (int i = 0; i < Dataset()->CaseCount() && widest < MaxText; ++i) {
            Shell::CheckStop();
            widest = std::max(widest, PortableText(variable->GetValue(i), MaxText).size());
        }
        Desc(n).SetWidth(static_cast<std::uint32_t>(std::min(widest, MaxText)));
    }
    return code;
}

int EXPORT_SPSSPORT::OpenOutput() {
    MWriter = std::make_unique<PORT_SKRIVER>(TargetName().GetFullName());
    return LineWriterResult(MWriter->Open());
}

// Portable files hold upper-case names; the repair already keeps them unique
// regardless of case.
void EXPORT_SPSSPORT::FixVarNames() {
    MakeNamesLegal(*this, IsSpssReservedWord, 8, "@", "@$", '@', '_');
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        for (char& c : Desc(n).Name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
}

int EXPORT_SPSSPORT::WriteHeader() {
    EmitSplashStrings();
    EmitCharacterTable();
    EmitVersionAndDate();
    EmitProduct();
    EmitVariableCount();
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (IsVarSelected(static_cast<int>(n)))
            EmitVariable(n);
    }
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (IsVarSelected(static_cast<int>(n)))
            EmitValueLabels(n, Desc(n));
    }
    return 0;
}

void EXPORT_SPSSPORT::EmitSplashStrings() {
    MWriter->SetLengthPrefix(false);
    for (const char* text : SplashStrings)
        MWriter->WriteText(std::string(text, 40));
}

void EXPORT_SPSSPORT::EmitCharacterTable() {
    std::string table(256, '0');
    const std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                " .<(+0&[]!$*);^-/|,%_>?`:#@'=";
    table.replace(64, letters.size(), letters);
    table[155] = '"';
    table[162] = '~';
    table[184] = '{';
    table[185] = '}';
    table[186] = '\\';
    MWriter->WriteText(table);
    MWriter->WriteText("SPSSPORTA");
}

void EXPORT_SPSSPORT::EmitVersionAndDate() {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetFileDateTime(year, month, day, hour, minute, second);
    char date[32], time[32];
    std::snprintf(date, sizeof date, "%04u%02u%02u", unsigned(year) % 10000, unsigned(month) % 100,
                  unsigned(day) % 100);
    std::snprintf(time, sizeof time, "%02u%02u%02u", unsigned(hour) % 100, unsigned(minute) % 100,
                  unsigned(second) % 100);
    MWriter->SetLengthPrefix(true);
    MWriter->WriteText(date);
    MWriter->WriteText(time);
}

void EXPORT_SPSSPORT::EmitProduct() {
    MWriter->Put('1');
    MWriter->WriteText("KVTstat+");
    MWriter->Put('3');
    MWriter->WriteText("KVTstat generated portfile");
}

void EXPORT_SPSSPORT::EmitVariableCount() {
    MWriter->Put('4');
    MWriter->WriteInt(SelectedVarCount());
    MWriter->Put('5');
    MWriter->WriteInt(Precision);
}

void EXPORT_SPSSPORT::EmitVariable(std::uint32_t number) {
    const VarDesc& desc = Desc(number);
    int type = FormatF, width = 0, decimals = 0;
    if (IsString(desc)) {
        type = FormatA;
        width = StringWidth(desc);
    } else if (desc.Kind == VarDesc::DATE) {
        type = FormatEDATE;
        width = DateWidth();
    } else {
        // An F format holds at most 16 decimals and 40 columns, and needs a
        // column for the digits before the point.
        decimals = static_cast<int>(std::min<std::uint32_t>(desc.Decimals, 16));
        width = std::clamp(static_cast<int>(std::min<std::uint32_t>(desc.Width, 40)), decimals + 1, 40);
    }
    MWriter->Put('7');
    MWriter->WriteInt(IsString(desc) ? width : 0);
    MWriter->WriteText(desc.Name);
    for (int format = 0; format < 2; ++format) {
        MWriter->WriteInt(type);
        MWriter->WriteInt(width);
        MWriter->WriteInt(decimals);
    }
    EmitMissingValues(number, desc);
    const std::string label = PortableText(Dataset()->GetVariable(static_cast<int>(number) - 1)->GetLabel(), MaxText);
    if (!label.empty()) {
        MWriter->Put('C');
        MWriter->WriteText(label);
    }
}

void EXPORT_SPSSPORT::EmitMissingValues(std::uint32_t number, const VarDesc& desc) {
    const TSpssMissingValues missing = ReduceMissingForSpss(desc.Missing);
    NoteMissingLeftOut("SPSS portable file", desc.Name, missing.LeftOut);
    if (IsString(desc)) {
        // The file holds 8 bytes of a string missing value, whatever the
        // variable's width; readers pad it to the width.
        const std::size_t width = std::min<std::size_t>(static_cast<std::size_t>(StringWidth(desc)), ShortStringBytes);
        std::vector<std::string> keys;
        for (const std::string& text : missing.Strings) {
            MWriter->Put('8');
            MWriter->WriteText(Fitted(text, width));
            keys.push_back(WithoutTrailingBlanks(Fitted(text, width)));
        }
        // Values meet a missing value as the portable set and the padding hold them.
        const std::size_t dataWidth = static_cast<std::size_t>(StringWidth(desc));
        const auto held = [dataWidth](const std::string& value, std::string& scratch) -> std::string_view {
            scratch = WithoutTrailingBlanks(Fitted(value, dataWidth));
            return scratch;
        };
        NoteMissingTakenIn("SPSS portable file", number, NamedTexts(ValidTextsTakenAsMissing(number, keys, held)));
        return;
    }
    // Readers that take back a value's digits as a neighbouring double count
    // the values beside it otherwise: those are named.
    std::vector<double> misread;
    const auto emit = [&](double value) {
        MWriter->WriteNumber(value);
        if (std::isfinite(value) && !PortableNumberReadAlike(value))
            misread.push_back(value);
    };
    switch (missing.Range) {
    case TSpssMissingValues::CLOSED:
        MWriter->Put('B');
        emit(missing.Low);
        emit(missing.High);
        break;
    case TSpssMissingValues::THRU_HIGHEST:
        MWriter->Put('A');
        emit(missing.Low);
        break;
    case TSpssMissingValues::LOWEST_THRU:
        MWriter->Put('9');
        emit(missing.High);
        break;
    case TSpssMissingValues::LOWEST_THRU_HIGHEST:
        // Up to the largest double: every value. The lowest double would be
        // read as system-missing.
        MWriter->Put('9');
        MWriter->WriteNumber(std::numeric_limits<double>::max());
        break;
    default: break;
    }
    for (double value : missing.Values) {
        MWriter->Put('8');
        emit(value);
    }
    NoteMissingMisread("SPSS portable file", number, misread);
}

void EXPORT_SPSSPORT::EmitValueLabels(std::uint32_t number, const VarDesc& desc) {
    const bool numeric = desc.Kind == VarDesc::NUMERIC;
    // By the width a string is declared with, also where its stand-ins need more.
    if (!numeric && !desc.IsLabelledString())
        return;
    KVTstat::TCategories categories = desc.GetCategories();
    const auto head = [&](std::size_t count) {
        MWriter->Put('D');
        MWriter->WriteInt(1);
        MWriter->WriteText(desc.Name);
        MWriter->WriteInt(static_cast<std::int64_t>(count));
    };
    if (!numeric) {
        // The values in the portable set, as wide as the variable: categories
        // that meet there label one value.
        // A category whose stand-ins the column would cut is no case's value:
        // the column is as wide as the widest value needs.
        std::vector<TStringLabel> blanked;
        const std::vector<TStringLabel> labels = StringValueLabels(
            categories,
            [&](const std::string& value) -> std::optional<std::string> {
                const std::string text = WithoutTrailingBlanks(value);
                if (PortableText(text, MaxText).size() > desc.Width)
                    return std::nullopt;
                return Fitted(text, desc.Width);
            },
            &blanked);
        NoteLabelsLeftOut("SPSS portable file", number, blanked);
        if (labels.empty())
            return;
        head(labels.size());
        for (const TStringLabel& label : labels) {
            MWriter->WriteText(label.Value + std::string(desc.Width - label.Value.size(), ' '));
            MWriter->WriteText(PortableText(label.Label, MaxText));
        }
        return;
    }
    std::vector<int> written;
    for (int i = 0; i < categories.Count(); ++i)
        if (categories.Get(i).IsNumeric())
            written.push_back(i);
    if (written.empty())
        return;
    head(written.size());
    for (int i : written) {
        const KVTstat::TCategory& category = categories.Get(i);
        MWriter->WriteNumber(category.GetNumericValue());
        MWriter->WriteText(PortableText(category.GetLabel().GetValue(), MaxText));
    }
}

int EXPORT_SPSSPORT::LineWriterResult(int code) {
    if (code != PORT_SKRIVER::WriteFailed && code != PORT_SKRIVER::DiskFull)
        return code;
    if (MWriter && MWriter->Error() != 0)
        return Failure(code, "The SPSS portable file " + TargetName().GetFullName() +
                                 " cannot be written: " + FileUtils::WriteFailureCause(MWriter->Error()));
    // The general text of this code says nothing of what failed.
    return code == PORT_SKRIVER::WriteFailed ? Failure(code, "The SPSS portable file cannot be written") : code;
}

int EXPORT_SPSSPORT::AfterHeader() {
    MWriter->Put('F');
    return 0;
}

int EXPORT_SPSSPORT::WriteNumeric(int number, double value, bool missing) {
    if (!missing)
        NoteLowValue(static_cast<std::uint32_t>(number), value);
    if (missing) {
        MWriter->Put('*');
        MWriter->Put('.');
    } else {
        MWriter->WriteNumber(value);
    }
    return 0;
}

int EXPORT_SPSSPORT::WriteString(int number, const char* text, bool) {
    MWriter->WriteText(
        Fitted(text ? text : "", static_cast<std::size_t>(StringWidth(Desc(static_cast<std::uint32_t>(number))))));
    return 0;
}

int EXPORT_SPSSPORT::WriteDate(int number, const KVTstat::TDate& date) {
    if (!date.HasYear())
        return WriteNumeric(number, 0, true);
    const int year = date.GetYear();
    const int days = DaysSinceGregorianStart(
        year, GetDayOfYear(year, date.HasMonth() ? date.GetMonth() : 1, date.HasDay() ? date.GetDay() : 1));
    // Midnight of the day: a date carries no time of day.
    return WriteNumeric(number, double(days) * 86400.0, false);
}

int EXPORT_SPSSPORT::AfterData() {
    // PSPP reads the lowest double as system-missing; LO stays a value.
    NoteLowValuesTakenIn("SPSS portable file", false);
    MWriter->Put('Z');
    while (MWriter->Column() <= 80)
        MWriter->Put('Z');
    return 0;
}

int EXPORT_SPSSPORT::CloseOutput() {
    const int code = LineWriterResult(MWriter->Close());
    MWriter.reset();
    if (code == 0)
        MOutputFiles.push_back(TargetName());
    return code;
}

} // namespace KVTstatExport
