/*
 * Writes a dBase table through the base export's calls in order. OpenOutput fits the numeric
 * fields, totals the record length and refuses an oversized table before the file exists.
 * WriteHeader writes the 32-byte file header, one 32-byte descriptor per selected variable and a
 * 0x0D terminator. Each case is then a blank deletion flag followed by fixed-width fields, and
 * text fields take their width from FieldWidth in the record length, the descriptor and PutText
 * alike. A value too wide for its field is written as asterisks and reported only by CloseOutput;
 * MCreated and MClosed tell the destructor whether to delete the file.
 */
#include "export/dbase/DBaseExport.h"

#include "export/text/NumberText.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"
#include "kvtstat/Date.h"

#include <algorithm>
#include <cstring>

namespace KVTstatExport {

namespace {

// Least significant byte first: value 0x1234 with 2 bytes appends 0x34, then 0x12.
void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The characters of the wider of Min and Max with Decimals decimals; a bound
// too large for a field even without decimals does not count.
std::size_t WidestBound(const VarDesc& desc, int decimals, std::size_t fieldWidth) {
    std::size_t widest = 0;
    for (double bound : {desc.Min, desc.Max}) {
        if (bound == KVTstat::SysMissValue)
            continue;
        std::string text;
        AppendFixed(text, bound, 0);
        // The pass with no decimals tests the whole part alone: a bound of 1e25 needs 26
        // characters, more than 20, and is skipped, so it cannot strip a field of all its
        // decimals.
        if (text.size() > fieldWidth)
            continue;
        text.clear();
        AppendFixed(text, bound, decimals);
        widest = std::max(widest, text.size());
    }
    return widest;
}

// The bytes of a variable's field. A text field is narrowed here, not in its
// description, so that a text reaches PutText whole and is cut only once it
// is in the field's code page.
std::uint32_t FieldWidth(const VarDesc& desc) {
    return desc.Kind == VarDesc::NUMERIC ? desc.Width : std::min(desc.Width, EXPORT_DBASE::MaxCharacterWidth);
}

} // namespace

EXPORT_DBASE::EXPORT_DBASE(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                           const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection) {
    MSingleByteTexts = true;
}

EXPORT_DBASE::~EXPORT_DBASE() {
    RunIfNotRun();
    MOut.Close();
    // A table whose only fault is a value too wide for its field is complete.
    if (MCreated && !Completed() && !MClosed)
        RemoveOutputFiles();
}

void EXPORT_DBASE::FitNumericWidths() {
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        VarDesc& desc = Desc(n);
        if (desc.Kind != VarDesc::NUMERIC)
            continue;
        // Decimals give way before the values do: a field holds 20 characters.
        int decimals = static_cast<int>(desc.Decimals);
        // Example: a largest value of 123456789012345.5 with 6 decimals takes 22 characters; 5
        // decimals take 21 and 4 take 20, so 4 are kept.
        while (decimals > 0 && WidestBound(desc, decimals, MaxNumericWidth) > MaxNumericWidth)
            --decimals;
        desc.Decimals = static_cast<std::uint32_t>(decimals);
        // The width is only narrowed here, never widened; when both bounds are missing or skipped,
        // WidestBound gives 0 and the decimals stay as they were.
        desc.Width = std::min(desc.Width, MaxNumericWidth);
    }
}

std::string EXPORT_DBASE::VariableCountRefusal(std::uint64_t variables) {
    if (variables <= MaxFields)
        return {};
    return "A dBase file holds at most " + std::to_string(MaxFields) + " fields; the dataset has " +
           std::to_string(variables) + " variables";
}

int EXPORT_DBASE::OpenOutput() {
    FitNumericWidths();
    std::uint32_t fields = 0;
    // The 1 counts the deletion-flag byte that BeginCase puts before every record.
    MRecordLength = 1;
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        ++fields;
        MRecordLength += FieldWidth(Desc(n));
    }
    // Both refusals come before MCreated is set and before the file is opened, so a refused table
    // leaves no file for the destructor to remove.
    if (const std::string refusal = VariableCountRefusal(fields); !refusal.empty())
        return Failure(LimitExceeded, refusal);
    if (MRecordLength > MaxRecordLength)
        return Failure(LimitExceeded, "A dBase record holds at most " + std::to_string(MaxRecordLength) +
                                          " bytes; the variables need " + std::to_string(MRecordLength));
    MCreated = true;
    return MOut.Open(TargetName().GetFullName());
}

int EXPORT_DBASE::WriteHeader() {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    GetFileDateTime(year, month, day, hour, minute, second);
    std::uint32_t fields = 0;
    for (std::uint32_t n = 1; n <= DescCount(); ++n)
        fields += IsVarSelected(static_cast<int>(n)) ? 1 : 0;

    std::string& out = MOut.Buffer();
    out.push_back(3);
    out.push_back(static_cast<char>(std::clamp(year - 1900, 0, 255)));
    out.push_back(static_cast<char>(month));
    out.push_back(static_cast<char>(day));
    PutLittleEndian(out, static_cast<std::uint32_t>(SelectedCaseCount()), 4);
    // Header length is 32 bytes per field, 32 for the file header and 1 for the terminator; 3
    // fields give 129.
    PutLittleEndian(out, 32 * fields + 33, 2);
    PutLittleEndian(out, MRecordLength, 2);
    // Twenty zero bytes complete the 32-byte file header (1 + 3 + 4 + 2 + 2 + 20), so offset 29
    // lies inside them.
    out.append(20, '\0');
    // The language driver: texts are in Windows-1252.
    out[29] = static_cast<char>(LanguageDriverWindows1252);
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        const VarDesc& desc = Desc(n);
        // The descriptor starts zeroed. The name takes at most 10 bytes, so byte 10 stays a zero
        // terminator; the type sits at byte 11, the length at 16 and the decimals at 17.
        char descriptor[32] = {};
        const std::string name = "V" + std::to_string(n);
        std::memcpy(descriptor, name.data(), std::min<std::size_t>(name.size(), 10));
        descriptor[11] = desc.Kind == VarDesc::NUMERIC ? 'N' : 'C';
        descriptor[16] = static_cast<char>(FieldWidth(desc));
        descriptor[17] = static_cast<char>(desc.Kind == VarDesc::NUMERIC ? desc.Decimals : 0);
        out.append(descriptor, sizeof descriptor);
    }
    out.push_back(0x0D);
    return MOut.Check();
}

int EXPORT_DBASE::BeginCase() {
    // A blank flag marks the record as not deleted.
    MOut.Append(' ');
    return 0;
}

int EXPORT_DBASE::EndCase() { return MOut.Check(); }

int EXPORT_DBASE::WriteNumeric(int, double value, bool missing) {
    const std::uint32_t width = CurrentDesc().Width;
    std::string& out = MOut.Buffer();
    if (missing) {
        out.append(width, ' ');
        return 0;
    }
    MNumber.clear();
    AppendFixed(MNumber, value, static_cast<int>(CurrentDesc().Decimals));
    // A number too large for the field in fixed notation, or one that decimals
    // found from the values lose (1e-300), in as few characters as read back to it.
    if (MNumber.size() > width) {
        MNumber = PointedNumberText(value);
    } else if (!PrintsAsIs(CurrentDesc(), MNumber, value)) {
        std::string exact = PointedNumberText(value);
        if (exact.size() <= width)
            MNumber = std::move(exact);
    }
    // The field is filled with asterisks, and only the first such value is kept for CloseOutput to
    // report.
    if (MNumber.size() > width) {
        out.append(width, '*');
        if (MOverflow.empty())
            MOverflow = "The value " + PointedNumberText(value) + " of variable " + CurrentDesc().Name +
                        " does not fit its dBase field of " + std::to_string(width) + " characters";
    } else {
        // Right-aligned: width 8 and text 12.50 give three blanks, then 12.50.
        out.append(width - MNumber.size(), ' ');
        out.append(MNumber);
    }
    return 0;
}

void EXPORT_DBASE::PutText(const char* text, std::size_t length) {
    const std::size_t width = FieldWidth(CurrentDesc());
    std::string field = Unicode::UTF8ToWindows1252(std::string_view(text, length));
    // Cut in bytes after the conversion and padded with blanks: width 10 and abc give abc followed
    // by seven blanks.
    field.resize(std::min(width, field.size()));
    MOut.Buffer().append(field);
    MOut.Buffer().append(width - field.size(), ' ');
}

int EXPORT_DBASE::WriteString(int, const char* text, bool) {
    // A null text becomes an all-blank field.
    PutText(text ? text : "", text ? std::strlen(text) : 0);
    return 0;
}

int EXPORT_DBASE::WriteDate(int, const KVTstat::TDate& date) {
    const std::string text = date.ToString();
    PutText(text.data(), text.size());
    return 0;
}

int EXPORT_DBASE::CloseOutput() {
    // A failed close returns its code without setting MClosed, so the destructor still removes the
    // file. After a good close, an overflow fails the export with 102, but the file stays.
    const int code = MOut.Close();
    if (code != 0)
        return code;
    MClosed = true;
    return MOverflow.empty() ? 0 : Failure(LimitExceeded, MOverflow);
}

} // namespace KVTstatExport
