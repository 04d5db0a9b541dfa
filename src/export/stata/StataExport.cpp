/*
 * Writes the selected variables and cases as a Stata file and gives each numeric variable's
 * user-missing values the extended missing letters A to Z. PrepareVarDescs builds one AZmissing
 * table per variable. WriteHeader then picks each storage type, fixes it in that table, defines
 * the column and its value labels, and ends by writing the text report of every recode. The base
 * writer reaches the tables through UserMissingTable while cases are written, turning user-missing
 * data into the codes of the chosen type.
 */
#include "export/stata/StataExport.h"

#include "export/OutputFile.h"
#include "export/ValueLabels.h"
#include "foundation/FileUtils.h"
#include "foundation/StopRequest.h"
#include "kvtstat/variables/Categories.h"

#include <cmath>
#include <cstdio>

namespace KVTstatExport {

EXPORT_STATA::EXPORT_STATA(const std::string& targetName, KVTstat::TDataset* dataset, int version, std::int32_t flags,
                           const std::string& varSelection, const std::string& caseSelection)
    : AStataWriter(targetName, dataset, flags, varSelection, caseSelection), MVersion(version) {
    // User-missing values are stored as letter codes, not as themselves, so they are kept out of
    // the ranges that NumericType sizes the storage type from.
    MRangeSkipsUserMissing = true;
}

EXPORT_STATA::~EXPORT_STATA() { RunIfNotRun(); }

std::unique_ptr<Stata::StataDataset> EXPORT_STATA::CreateFile() {
    return std::make_unique<Stata::StataDataset>(TargetName().GetFullName(), SelectedVarCount());
}

int EXPORT_STATA::PrepareVarDescs() {
    const int code = EXPORT::PrepareVarDescs();
    // There is one table per description, at index n - 1, even when it is empty, so RecodeTable,
    // WriteHeader and WriteReport can index any variable number.
    MRecodes.clear();
    MRecodes.reserve(DescCount());
    for (std::uint32_t n = 1; n <= DescCount(); ++n) {
        Shell::CheckStop();
        MRecodes.emplace_back();
        const VarDesc& desc = Desc(n);
        const std::vector<KVTstat::TMissing>& missing = desc.Missing.Values;
        // Most variables of a wide dataset have no definitions: their categories are not copied.
        if (desc.Kind != VarDesc::NUMERIC || missing.empty())
            continue;
        AZmissing& table = MRecodes[n - 1];
        KVTstat::TCategories categories = desc.GetCategories();
        // Every labelled category whose value passes the test gets the next letter.
        auto addCategories = [&](auto inRange) {
            for (int i = 0; i < categories.Count(); ++i) {
                KVTstat::TCategory& category = categories.Get(i);
                const double value = category.GetNumericValue();
                if (inRange(value))
                    table.AddRecode(value, category.GetLabel().GetValue());
            }
        };
        // Letters follow the order of the definitions, then of the categories. A value can be
        // registered twice: DISCRETE 9 then INTERVAL 8..9, over labelled categories 8 and 9, gives
        // 9 letter A and again C; Codes keeps A.
        for (std::size_t i = 0; i < missing.size(); ++i) {
            const double v = missing[i].Value;
            switch (missing[i].Kind) {
            // A discrete value is registered whether or not a category carries it.
            case KVTstat::DISCRETE: table.AddRecode(v, NumericLabelOf(categories, v)); break;
            case KVTstat::INTERVAL: {
                // An interval takes two entries, low then high, and a low bound with no high after
                // it is dropped. With 7..9 and labelled categories 7, 8 and 10, only 7 and 8 get
                // letters.
                if (i + 1 >= missing.size())
                    break;
                const double high = missing[++i].Value;
                addCategories([&](double value) { return value >= v && value <= high; });
                break;
            }
            case KVTstat::GREATER_EQUAL: addCategories([&](double value) { return value >= v; }); break;
            case KVTstat::LESS_EQUAL: addCategories([&](double value) { return value <= v; }); break;
            default: break;
            }
        }
    }
    return code;
}

std::uint8_t EXPORT_STATA::NumericType(std::uint32_t number, const VarDesc& desc) {
    const auto [min, max, fractional] = NumericRange(number, desc, true);
    // Both bounds system-missing means there is no value to hold, so the smallest type is enough.
    if (min == KVTstat::SysMissValue && max == KVTstat::SysMissValue)
        return STATA_BYTE;
    // Fractional data is never cut to an integer type, whatever the decimals say.
    if (desc.Decimals != 0 || min < -2147483647.0 || max > 2147483620.0 || fractional)
        return STATA_DOUBLE;
    // Each upper limit stays below the codes StataMissingCode gives that type, which start at 101,
    // 32741 and 2147483621 for byte, int and long. Example: whole values 0 to 150 with no decimals
    // give STATA_INT.
    if (min < -32767 || max > 32740)
        return STATA_LONG;
    if (min < -127 || max > 100)
        return STATA_INT;
    return STATA_BYTE;
}

// Labels the column with each category that is not a missing value, because missing categories get
// letters and are listed in the report instead. Values pass through LabelValue, so 3.5 becomes 3.
void EXPORT_STATA::DefineValueLabels(std::uint32_t position, const VarDesc& desc) {
    KVTstat::TCategories categories = desc.GetCategories();
    std::vector<std::int32_t> values;
    std::vector<std::string> texts;
    for (int i = 0; i < categories.Count(); ++i) {
        KVTstat::TCategory& category = categories.Get(i);
        const double value = category.GetNumericValue();
        if (desc.IsMissingValue(value))
            continue;
        values.push_back(LabelValue(value));
        texts.push_back(category.GetLabel().GetValue());
    }
    MLastResult = MFile->AddValueLabel(position, desc.Name, values, texts);
}

int EXPORT_STATA::WriteHeader() {
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        SetCurrent(n);
        const VarDesc& desc = CurrentDesc();
        // The type must reach the recode table before any case is written, because the table fixes
        // its codes from it at its first Codes call.
        std::uint8_t type = desc.Kind == VarDesc::NUMERIC ? NumericType(n, desc) : NonNumericType(desc);
        MRecodes[n - 1].SetStorageType(type);
        const std::uint32_t position = Position(static_cast<int>(n));
        const std::string format = DisplayFormat(desc, MFile->Release().StringWidth(type));
        MLastResult = MFile->SetVariable(position, type, desc.Name.c_str(), format.c_str(), desc.Label.c_str());
        // Only byte, int and long columns get value labels.
        if (MLastResult == 0 && (type == STATA_BYTE || type == STATA_INT || type == STATA_LONG) &&
            desc.Kind == VarDesc::NUMERIC && desc.Categories.Count() > 0)
            DefineValueLabels(position, desc);
    }
    return WriteReport();
}

int EXPORT_STATA::WriteReport() {
    FileUtils::TFileName reportName = TargetName();
    reportName.SetExtension("missRecode");
    std::string text = "Recoding of missing values exported to Stata\n\n";
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        const AZmissing& table = MRecodes[n - 1];
        if (!IsVarSelected(static_cast<int>(n)) || table.Count() == 0)
            continue;
        text += Desc(n).Name + "  " + Desc(n).Label + "\n\n";
        text += "Orig. Value    New Value      Label\n";
        for (const AZMissRecode& recode : table.GetRecodes()) {
            char value[64];
            // Example: value 9, letter A, label refused gives 9 padded to 15 characters, then .A,
            // spaces and refused. A value past the 26th letter shows as "..".
            std::snprintf(value, sizeof value, "%-15g", recode.Value);
            text += std::string(value) + "." + recode.Letter + "             " + recode.Label + "\n";
        }
        text += "\n\n";
    }
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    TOutputFile out;
    if (out.Open(reportName.GetFullName()) == 0) {
        // The report is listed in MOutputFiles as soon as it opens, even if the write then fails.
        MOutputFiles.push_back(reportName);
        out.Append(crlf);
        if (out.Close() == 0)
            return 0;
    }
    return Failure(1, "The report of recoded missing values " + reportName.GetFullName() +
                          " cannot be written: " + FileUtils::WriteFailureCause(out.Error()));
}

// Every variable has a table, possibly empty, so this is not null for a number from 1 to
// DescCount; at() throws for any other number.
AZmissing* EXPORT_STATA::UserMissingTable(std::uint32_t number) { return &MRecodes.at(number - 1); }

} // namespace KVTstatExport
