#include "export/text/FixedFormat.h"

#include "export/ControlCharacters.h"
#include "export/NameRepair.h"
#include "export/spss/SpssNames.h"
#include "export/text/NumberText.h"
#include "export/text/SasProgram.h"
#include "export/text/SpssCommandFile.h"
#include "foundation/StopRequest.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Date.h"
#include "kvtstat/variables/Variable.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace KVTstatExport {

EXPORT_FIXEDFORMAT::EXPORT_FIXEDFORMAT(const std::string& targetName, KVTstat::TDataset* dataset, bool writeCommandFile,
                                       const std::string& commandFileName, bool writeSasProgram,
                                       const std::string& programFileName, const std::string& libraryDirectory,
                                       std::int32_t flags, const std::string& varSelection,
                                       const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection), MCommandFileName(commandFileName),
      MProgramFileName(programFileName), MLibraryDirectory(libraryDirectory), MWriteCommandFile(writeCommandFile),
      MWriteSasProgram(writeSasProgram) {}

EXPORT_FIXEDFORMAT::~EXPORT_FIXEDFORMAT() {
    RunIfNotRun();
    MOut.Close();
    if (MCreated && !Completed())
        RemoveOutputFiles();
}

int EXPORT_FIXEDFORMAT::PrepareVarDescs() {
    const int code = EXPORT::PrepareVarDescs();
    // A fixed string declared narrower than its UTF-8 values would lose them to "#".
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (Kind(n) != KVTstat::TVariable::FIXED_STRING)
            continue;
        const int length = Dataset()->GetFixedStringVariable(static_cast<int>(n) - 1)->GetBytes();
        if (length > 0 && static_cast<std::uint32_t>(length) > Desc(n).Width)
            Desc(n).SetWidth(static_cast<std::uint32_t>(length));
    }
    return code;
}

namespace {

// The widest columns the readers of the command file take: F and A input formats.
constexpr std::uint32_t MaxNumericColumns = 40;
constexpr std::uint32_t MaxStringColumns = 32767;

} // namespace

void EXPORT_FIXEDFORMAT::LayOutColumns() {
    std::uint32_t position = 1;
    MRecordsPerCase = 1;
    MRecordLength = 0;
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        VarDesc& desc = Desc(n);
        // Longer texts are cut to the column; a number too wide for its
        // column is written in exponent notation (WriteNumeric).
        desc.SetWidth(std::min(desc.Width, desc.Kind == VarDesc::NUMERIC ? MaxNumericColumns : MaxStringColumns));
        desc.Record = 1;
        desc.StartPos = position;
        position += desc.Width;
        MRecordLength = std::max(MRecordLength, position - 1);
    }
}

int EXPORT_FIXEDFORMAT::OpenOutput() {
    MCreated = true;
    const int code = MOut.Open(TargetName().GetFullName());
    if (code == 0)
        LayOutColumns();
    return code;
}

void EXPORT_FIXEDFORMAT::FixVarNames() {
    // The command file's names must also be SPSS names: no keyword, and a
    // first character SPSS accepts ("_" is not one).
    if (MWriteCommandFile)
        MakeNamesLegal(*this, IsSpssReservedWord, 8, "@", "_", '@', '_');
    else
        MakeNamesLegal(*this, nullptr, 8, "_", "_", '_', '_');
}

int EXPORT_FIXEDFORMAT::WriteHeader() {
    const FileUtils::TFileName& target = TargetName();
    int code = 0;
    if (MWriteCommandFile) {
        const FileUtils::TFileName path(MCommandFileName.empty() ? target.GetFullNameWithExtension("sps")
                                                                 : MCommandFileName);
        MOutputFiles.push_back(path);
        const FileUtils::TFileName& data = MHasPublished ? MPublished : target;
        code = WriteSpssCommandFile(*this, path.GetFullName(), data.GetFullName(), static_cast<int>(MRecordsPerCase));
    }
    if (code == 0 && MWriteSasProgram) {
        FileUtils::TFileName path(MProgramFileName.empty() ? target.GetFullNameWithExtension("sas") : MProgramFileName);
        if (!MLibraryDirectory.empty() && !MHasPublished)
            path.SetDirectory(MLibraryDirectory);
        MOutputFiles.push_back(path);
        code = WriteSasProgram(*this, path, MLibraryDirectory, MRecordLength);
    }
    return code;
}

void EXPORT_FIXEDFORMAT::PutText(const char* text, std::size_t length) {
    const std::size_t width = CurrentDesc().Width;
    std::string& out = MOut.Buffer();
    if (length > width) {
        out.append(width, '#');
        return;
    }
    AppendWithoutControls(out, text, length);
    out.append(width - length, ' ');
}

int EXPORT_FIXEDFORMAT::WriteNumeric(int number, double value, bool missing) {
    if (MWriteCommandFile && !missing)
        NoteLowValue(static_cast<std::uint32_t>(number), value);
    const VarDesc& desc = CurrentDesc();
    std::string& out = MOut.Buffer();
    if (missing) {
        out.append(desc.Width, ' ');
        return 0;
    }
    MNumber.clear();
    AppendFixed(MNumber, value, static_cast<int>(desc.Decimals));
    if (!PrintsAsIs(desc, MNumber, value)) {
        // Decimals found from the values that lose this one (1e-300): as few
        // characters as read back to it, where they fit.
        std::string exact = PointedNumberText(value);
        if (exact.size() <= desc.Width)
            MNumber = std::move(exact);
    } else if (desc.ImplicitDecimals) {
        const std::size_t point = MNumber.find('.');
        if (point != std::string::npos)
            MNumber.erase(point, 1);
    }
    if (MNumber.size() > desc.Width) {
        MNumber = PointedNumberText(value);
        if (MNumber.size() > desc.Width)
            MNumber.assign(desc.Width, '#');
    }
    out.append(desc.Width - MNumber.size(), ' ');
    out.append(MNumber);
    return 0;
}

int EXPORT_FIXEDFORMAT::WriteString(int, const char* text, bool) {
    const std::size_t length = text ? std::strlen(text) : 0;
    // SAS reads a text of blanks alone that its column holds as its missing
    // value, also one whose control characters the column holds as blanks;
    // the warning names such texts, as the study holds them, once the data is
    // written.
    if (MWriteSasProgram) {
        const TSasText read = SasReadsAs(text, length);
        if (read != TSasText::Value && length <= CurrentDesc().Width) {
            if (read == TSasText::Blanks)
                CurrentDesc().NoteBlanks(length);
            else
                CurrentDesc().NoteBlankText(std::string_view(text, length));
        }
    }
    PutText(text ? text : "", length);
    return 0;
}

int EXPORT_FIXEDFORMAT::WriteDate(int, const KVTstat::TDate& date) {
    const std::string text = date.ToString();
    PutText(text.data(), text.size());
    return 0;
}

int EXPORT_FIXEDFORMAT::EndCase() {
    MOut.Append('\n');
    return MOut.Check();
}

int EXPORT_FIXEDFORMAT::AfterData() {
    // PSPP reads the lowest double in the data file as system-missing; LO stays a value.
    if (MWriteCommandFile)
        NoteLowValuesTakenIn("SPSS command file", false);
    if (MWriteSasProgram)
        NoteSasBlankTexts(*this);
    return 0;
}

int EXPORT_FIXEDFORMAT::CloseOutput() { return MOut.Close(); }

} // namespace KVTstatExport
