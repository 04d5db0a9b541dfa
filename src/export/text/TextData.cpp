/*
 * Writes each case as one line of delimited text, with optional header lines of variable names and
 * labels before the cases. Every field, whether a value or a header, is written straight into a
 * reusable character buffer and followed at once by the delimiter. EndCase drops the line's last
 * delimiter and hands the whole line to the output file, so the header lines take the same path as
 * the cases. A case whose selected variables are all numeric can be written in one loop over the
 * case batch.
 */
#include "export/text/TextData.h"

#include "export/CaseBatch.h"
#include "export/ControlCharacters.h"
#include "export/text/NumberText.h"
#include "foundation/StopRequest.h"
#include "kvtstat/Date.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace KVTstatExport {

EXPORT_TEXTDATA::EXPORT_TEXTDATA(const std::string& targetName, KVTstat::TDataset* dataset, const char* delimiter,
                                 std::int32_t flags, const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection),
      MDelimiterLength(delimiter ? strnlen(delimiter, sizeof MDelimiter) : 0), MNamesLine((flags & NamesLine) != 0),
      MLabelsLine((flags & LabelsLine) != 0) {
    if (delimiter)
        std::memcpy(MDelimiter, delimiter, MDelimiterLength);
}

EXPORT_TEXTDATA::~EXPORT_TEXTDATA() {
    // Runs the export if it has not yet run. The output file is removed only when this object
    // opened it and the run did not complete, which leaves no partial text behind.
    RunIfNotRun();
    MOut.Close();
    if (MCreated && !Completed())
        RemoveOutputFiles();
}

void EXPORT_TEXTDATA::Reset() { MMinMaxWanted = false; }

int EXPORT_TEXTDATA::PrepareVarDescs() {
    const int code = EXPORT::PrepareVarDescs();
    // Dynamic strings reach the writer whole: the text has no columns to keep.
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (Desc(n).Kind == VarDesc::LONG_STRING)
            Desc(n).Width = std::numeric_limits<std::uint32_t>::max();
    }
    // A line of numbers only takes a case's numbers at once, in one loop over
    // the case batch; a line with other fields keeps them in variable order.
    MNumericCases = true;
    // The loop stops at the first selected variable that is not numeric; variables that are not
    // selected do not count.
    for (std::uint32_t n = 1; n <= DescCount() && MNumericCases; ++n)
        MNumericCases = !IsVarSelected(static_cast<int>(n)) || Desc(n).Kind == VarDesc::NUMERIC;
    return code;
}

int EXPORT_TEXTDATA::OpenOutput() {
    MCreated = true;
    return MOut.Open(TargetName().GetFullName());
}

void EXPORT_TEXTDATA::GrowLine(std::size_t room) {
    const std::size_t length = static_cast<std::size_t>(MLineEnd - MLine.data());
    // The buffer at least doubles. For example, an empty buffer asked for 34 bytes grows to 34,
    // and a 34-byte buffer grows to 68. Because resize may move the data, both pointers are
    // rebuilt from the saved length.
    MLine.resize(std::max(length + room, 2 * MLine.size()));
    MLineEnd = MLine.data() + length;
    MLineLimit = MLine.data() + MLine.size();
}

void EXPORT_TEXTDATA::PutField(const char* text, std::size_t length) {
    EndField(PutWithoutControls(FieldRoom(length), text, length));
}

int EXPORT_TEXTDATA::WriteHeaderLine(bool labels) {
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        SetCurrent(n);
        const std::string& text = labels ? CurrentDesc().GetLabel() : CurrentDesc().GetName();
        PutField(text.data(), text.size());
    }
    return EndCase();
}

int EXPORT_TEXTDATA::WriteHeader() {
    int code = 0;
    if (MNamesLine)
        code = WriteHeaderLine(false);
    if (code == 0 && MLabelsLine)
        code = WriteHeaderLine(true);
    return code;
}

int EXPORT_TEXTDATA::WriteNumeric(int, double value, bool missing) {
    char* out = FieldRoom(NumberTextMax);
    // A missing value leaves the field empty, so only the delimiter is written.
    EndField(missing ? out : PutNumber(out, value));
    return 0;
}

int EXPORT_TEXTDATA::WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>&) {
    batch.ForEachValue([this](std::size_t, double value) {
        char* out = FieldRoom(NumberTextMax);
        // System-missing values in the batch become empty fields, as in WriteNumeric.
        EndField(IsSystemMissing(value) ? out : PutNumber(out, value));
    });
    return 0;
}

int EXPORT_TEXTDATA::WriteString(int, const char* text, bool) {
    // A null text is written as an empty field.
    PutField(text ? text : "", text ? std::strlen(text) : 0);
    return 0;
}

int EXPORT_TEXTDATA::WriteDate(int number, const KVTstat::TDate& date) {
    const std::string text = date.ToString();
    return WriteString(number, text.c_str(), false);
}

int EXPORT_TEXTDATA::EndCase() {
    const char* start = MLine.data();
    // A line with fields ends in the delimiter of its last one.
    MOut.Append(std::string_view(start, static_cast<std::size_t>(MLineEnd - start) -
                                            (MLineEnd != start ? MDelimiterLength : 0)));
    MOut.Append('\n');
    MLineEnd = MLine.data();
    // The result is 0, or the failure code of the file's writes so far.
    return MOut.Check();
}

int EXPORT_TEXTDATA::CloseOutput() { return MOut.Close(); }

} // namespace KVTstatExport
