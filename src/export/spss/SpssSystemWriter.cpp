#include "export/spss/SpssSystemWriter.h"

#include "export/CaseBatch.h"
#include "export/NameRepair.h"
#include "export/NamedTexts.h"
#include "export/ValueLabels.h"
#include "export/spss/SpssMissingValues.h"
#include "export/spss/SpssNames.h"
#include "export/staging/PrivateFolder.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileUtils.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Date.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/Variable.h"
#include "platform/spssio/SpssIO.h"

#include <algorithm>
#include <cmath>

namespace KVTstatExport {

using namespace spssio;

namespace {

constexpr const char* IdString = "KVTstat generated file";
// The file keeps 8 bytes of a string missing value, and value labels only for
// strings up to 8 bytes wide.
constexpr std::size_t ShortStringBytes = 8;

} // namespace

EXPORT_SPSS::EXPORT_SPSS(const std::string& targetName, KVTstat::TDataset* dataset, std::int32_t flags,
                         const std::string& varSelection, const std::string& caseSelection)
    : EXPORT(targetName, dataset, flags, varSelection, caseSelection) {
    // The library creates the target only when the whole file is written, so
    // a failed export has no output to remove and leaves an old file in place.
    MOutputFiles.clear();
    MNumericCases = true;
}

EXPORT_SPSS::~EXPORT_SPSS() {
    RunIfNotRun();
    if (MFile)
        spssDiscardWrite(MFile);
}

int EXPORT_SPSS::Failed(int status) {
    // A file that cannot be made or written is named, with the cause; the
    // spool, by the temporary folder it is in.
    if (const int error = spssLastWriteError()) {
        const std::string cause = FileUtils::WriteFailureCause(error);
        const std::string& target = TargetName().GetFullName();
        if (status == SPSS_FILE_OPEN_ERROR)
            return Failure(status, "The SPSS file " + target + " cannot be created: " + cause);
        if (status == SPSS_FILE_WRITE_ERROR)
            return Failure(status, "The SPSS file " + target + " cannot be written: " + cause);
        if (status == SPSS_TEMP_FILE_ERROR)
            return Failure(status, DatasetIO::TemporaryFolderMessage(SpoolFolder(), error));
    }
    // The library's own words: its statuses are not the general error codes.
    // A refused dictionary entry names its variable.
    std::string text = spssStatusText(status);
    if (MDefining)
        text += " for the variable " + MDefining->Name;
    return Failure(status, text);
}

std::string EXPORT_SPSS::SpoolFolder() const {
    return TemporaryFolder().empty() ? DatasetIO::FolderOf(TargetName()) : TemporaryFolder();
}

void EXPORT_SPSS::Reset() { MMinMaxWanted = false; }

int EXPORT_SPSS::OpenOutput() {
    int file = 0;
    if (int status = Record(spssOpenWrite(TargetName().c_str(), &file, SpoolFolder().c_str())))
        return status;
    MFile = file;
    return Record(spssHostSysmisVal(&MSysmis));
}

void EXPORT_SPSS::FixVarNames() { MakeNamesLegal(*this, IsSpssReservedWord, 64, "@", "@$#", '@', '_'); }

int EXPORT_SPSS::WriteHeader() {
    if (int status = EmitFileHeader())
        return status;
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        MDefining = &Desc(n);
        const int status = EmitVariable(n);
        MDefining = nullptr;
        if (status != 0)
            return status;
    }
    return 0;
}

int EXPORT_SPSS::EmitFileHeader() {
    if (int status = Record(spssSetIdString(MFile, IdString)))
        return status;
    return Record(spssSetCompression(MFile, 1));
}

int EXPORT_SPSS::EmitVariable(std::uint32_t number) {
    const VarDesc& desc = Desc(number);
    const char* name = desc.Name.c_str();
    const bool isString = desc.Kind == VarDesc::SHORT_STRING || desc.Kind == VarDesc::LONG_STRING;
    const int type = isString ? static_cast<int>(std::clamp<std::uint32_t>(desc.Width, 1, SPSS_MAX_STRING)) : 0;
    if (int status = Record(spssSetVarName(MFile, name, type)))
        return status;
    if (int status = Record(spssSetVarLabel(MFile, name, desc.Label.c_str())))
        return status;
    if (int status = EmitFormats(desc))
        return status;
    if (int status = EmitMissingValues(number, desc))
        return status;
    if (desc.Measure <= SPSS_MLVL_SCALE)
        spssSetVarMeasureLevel(MFile, name, desc.Measure);
    return EmitValueLabels(desc);
}

int EXPORT_SPSS::EmitFormats(const VarDesc& desc) {
    int type = SPSS_FMT_F;
    int decimals = 0;
    int width = static_cast<int>(std::min<std::uint32_t>(desc.Width, SPSS_MAX_STRING));
    switch (desc.Kind) {
    case VarDesc::SHORT_STRING:
    case VarDesc::LONG_STRING:
        type = SPSS_FMT_A;
        width = std::max(width, 1);
        break;
    case VarDesc::DATE:
        type = SPSS_FMT_EDATE;
        width = DateWidth();
        break;
    default:
        // An F format holds at most 16 decimals and 40 columns, and needs a
        // column for the digits before the point.
        decimals = static_cast<int>(std::min<std::uint32_t>(desc.Decimals, 16));
        width = std::clamp(width, decimals + 1, 40);
        break;
    }
    if (int status = Record(spssSetVarPrintFormat(MFile, desc.Name.c_str(), type, decimals, width)))
        return status;
    return Record(spssSetVarWriteFormat(MFile, desc.Name.c_str(), type, decimals, width));
}

int EXPORT_SPSS::EmitMissingValues(std::uint32_t number, const VarDesc& desc) {
    const TSpssMissingValues missing = ReduceMissingForSpss(desc.Missing);
    NoteMissingLeftOut("SPSS file", desc.Name, missing.LeftOut);
    const char* name = desc.Name.c_str();
    if (desc.Kind == VarDesc::SHORT_STRING || desc.Kind == VarDesc::LONG_STRING) {
        std::vector<std::string> values, keys;
        for (const std::string& text : missing.Strings) {
            values.push_back(Unicode::CutUTF8(text, ShortStringBytes));
            keys.push_back(WithoutTrailingBlanks(values.back()));
        }
        // The file holds every value whole, and pads it as it pads the missing values.
        NoteMissingTakenIn("SPSS file", number,
                           NamedTexts(ValidTextsTakenAsMissing(number, keys, WithoutTrailingBlanksKey)));
        values.resize(3);
        return Record(spssSetVarCMissingValues(MFile, name, static_cast<int>(missing.Strings.size()), values[0].c_str(),
                                               values[1].c_str(), values[2].c_str()));
    }
    double lowest = 0, highest = 0;
    spssLowHighVal(&lowest, &highest);
    double slots[3] = {0, 0, 0};
    int format = 0;
    if (missing.Range != TSpssMissingValues::NO_RANGE) {
        const bool openLow = missing.Range == TSpssMissingValues::LOWEST_THRU ||
                             missing.Range == TSpssMissingValues::LOWEST_THRU_HIGHEST;
        const bool openHigh = missing.Range == TSpssMissingValues::THRU_HIGHEST ||
                              missing.Range == TSpssMissingValues::LOWEST_THRU_HIGHEST;
        slots[0] = openLow ? lowest : missing.Low;
        slots[1] = openHigh ? highest : missing.High;
        format = missing.Values.empty() ? -2 : -3;
        if (!missing.Values.empty())
            slots[2] = missing.Values[0];
    } else {
        format = static_cast<int>(missing.Values.size());
        std::copy(missing.Values.begin(), missing.Values.end(), slots);
    }
    return Record(spssSetVarNMissingValues(MFile, name, format, slots[0], slots[1], slots[2]));
}

int EXPORT_SPSS::EmitValueLabels(const VarDesc& desc) {
    const bool numeric = desc.Kind == VarDesc::NUMERIC;
    // A string keeps its labels by the width it is declared with, also where
    // its values need more bytes in UTF-8.
    if (!numeric && !desc.IsLabelledString())
        return 0;
    KVTstat::TCategories categories = desc.GetCategories();
    if (!numeric) {
        // The library pads every value with blanks to the variable's width.
        for (const TStringLabel& label : StringValueLabels(categories, [](const std::string& value) { return value; }))
            if (int status =
                    Record(spssSetVarCValueLabel(MFile, desc.Name.c_str(), label.Value.c_str(), label.Label.c_str())))
                return status;
        return 0;
    }
    for (int i = 0; i < categories.Count(); ++i) {
        const KVTstat::TCategory& category = categories.Get(i);
        if (!category.IsNumeric())
            continue;
        const std::string label = category.GetLabel().GetValue();
        if (int status =
                Record(spssSetVarNValueLabel(MFile, desc.Name.c_str(), category.GetNumericValue(), label.c_str())))
            return status;
    }
    return 0;
}

int EXPORT_SPSS::AfterHeader() {
    // With the number of cases known, the library can write them straight
    // into the file instead of spooling them.
    if (int status = Record(spssSetCaseCount(MFile, SelectedCaseCount())))
        return status;
    if (int status = Record(spssCommitHeader(MFile)))
        return status;
    MVarHandles.assign(DescCount() + 1, 0.0);
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        if (int status = Record(spssGetVarHandle(MFile, Desc(n).Name.c_str(), &MVarHandles[n])))
            return status;
        Desc(n).WriterHandle.Value = static_cast<std::uint64_t>(MVarHandles[n]);
    }
    return 0;
}

int EXPORT_SPSS::WriteNumeric(int number, double value, bool missing) {
    if (!missing)
        NoteLowValue(static_cast<std::uint32_t>(number), value);
    return Record(
        spssSetValueNumeric(MFile, MVarHandles.at(static_cast<std::size_t>(number)), missing ? MSysmis : value));
}

// The numbers of a case in one loop, each still set by its own library call:
// a wide dataset spends most of its time here.
int EXPORT_SPSS::WriteNumericCase(const TCaseBatch& batch, const std::vector<std::uint32_t>& numbers) {
    if (MCaseHandles.size() != numbers.size()) {
        MCaseHandles.clear();
        for (std::uint32_t number : numbers)
            MCaseHandles.push_back(MVarHandles.at(number));
    }
    const double* const handles = MCaseHandles.data();
    const int file = MFile;
    const double sysmis = MSysmis;
    int status = 0;
    batch.ForEachValue([&](std::size_t slot, double value) {
        NoteLowValue(numbers[slot], value);
        if (status == 0)
            status = spssSetValueNumeric(file, handles[slot],
                                         std::isfinite(value) && value != KVTstat::SysMissValue ? value : sysmis);
    });
    return Record(status);
}

int EXPORT_SPSS::WriteString(int number, const char* text, bool) {
    return Record(spssSetValueChar(MFile, MVarHandles.at(static_cast<std::size_t>(number)), text ? text : ""));
}

int EXPORT_SPSS::WriteDate(int number, const KVTstat::TDate& date) {
    double value = MSysmis;
    if (date.HasYear())
        Record(spssConvertDate(date.HasDay() ? date.GetDay() : 1, date.HasMonth() ? date.GetMonth() : 1, date.GetYear(),
                               &value));
    return Record(spssSetValueNumeric(MFile, MVarHandles.at(static_cast<std::size_t>(number)), value));
}

int EXPORT_SPSS::EndCase() { return Record(spssCommitCaseRecord(MFile)); }

int EXPORT_SPSS::AfterData() {
    // Readers of the file count both as missing.
    NoteLowValuesTakenIn("SPSS file", true);
    MVarHandles.clear();
    MCaseHandles.clear();
    return 0;
}

int EXPORT_SPSS::CloseOutput() {
    const int file = MFile;
    MFile = 0;
    if (int status = Record(spssCloseWrite(file)))
        return status;
    MOutputFiles.push_back(TargetName());
    return 0;
}

} // namespace KVTstatExport
