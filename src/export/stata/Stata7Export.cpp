/*
 * Exports a dataset as a Stata file of release 108 or 110 through the AStataWriter base.
 * CreateFile opens a Stata7::StataDataset at the target's full name, with the number of selected
 * variables and the release argument. WriteHeader then defines each selected variable and its
 * value labels. UserMissingTable returns no table, so user-missing values stay missing.
 */
#include "export/stata/Stata7Export.h"

#include "foundation/StopRequest.h"
#include "kvtstat/variables/Categories.h"

#include <cmath>

namespace KVTstatExport {

EXPORT_STATA7::EXPORT_STATA7(const std::string& targetName, KVTstat::TDataset* dataset, int release, std::int32_t flags,
                             const std::string& varSelection, const std::string& caseSelection)
    : AStataWriter(targetName, dataset, flags, varSelection, caseSelection), MRelease(release) {}

EXPORT_STATA7::~EXPORT_STATA7() { RunIfNotRun(); }

std::unique_ptr<Stata::StataDataset> EXPORT_STATA7::CreateFile() {
    return std::make_unique<Stata7::StataDataset>(TargetName().GetFullName(), SelectedVarCount(), MRelease);
}

// Picks the smallest integer kind that holds the variable's range, else double, and the upper
// bounds stop just under each type's largest value. For example min 0 and max 125 give 'b', max
// 126 gives 'i', and any nonzero Decimals gives 'd' even for whole numbers.
char EXPORT_STATA7::NumericKind(std::uint32_t number, const VarDesc& desc) {
    const auto [min, max, fractional] = NumericRange(number, desc, false);
    // Fractional data is never cut to an integer type, whatever the decimals say.
    if (desc.Decimals != 0 || min < -2147483648.0 || max >= 2147483646.0 || fractional)
        return 'd';
    if (min < -32768 || max >= 32766)
        return 'l';
    if (min < -128 || max >= 126)
        return 'i';
    return 'b';
}

// Walks variables 1 to VarCount, skips the unselected ones, and defines each at its Position in
// the file. A string gets NonNumericType, and its width feeds DisplayFormat. Each result lands in
// MLastResult, while the method itself returns 0.
int EXPORT_STATA7::WriteHeader() {
    const Stata::TStataRelease& release = MFile->Release();
    for (std::uint32_t n = 1; n <= VarCount(); ++n) {
        Shell::CheckStop();
        if (!IsVarSelected(static_cast<int>(n)))
            continue;
        SetCurrent(n);
        const VarDesc& desc = CurrentDesc();
        const char kind = desc.Kind == VarDesc::NUMERIC ? NumericKind(n, desc) : 0;
        const std::uint8_t type = kind ? release.NumericType(kind) : NonNumericType(desc);
        const std::uint32_t position = Position(static_cast<int>(n));
        const std::string format = DisplayFormat(desc, release.StringWidth(type));
        MLastResult = MFile->SetVariable(position, type, desc.Name.c_str(), format.c_str(), desc.Label.c_str());
        // Value labels go only to b, i or l variables whose SetVariable succeeded and that have
        // categories. Doubles and strings get none.
        if (MLastResult != 0 || (kind != 'b' && kind != 'i' && kind != 'l') || desc.Categories.Count() == 0)
            continue;
        // Every category is labelled, missing ones included: their values are "." in the data.
        KVTstat::TCategories categories = desc.GetCategories();
        std::vector<std::int32_t> values;
        std::vector<std::string> texts;
        for (int i = 0; i < categories.Count(); ++i) {
            KVTstat::TCategory& category = categories.Get(i);
            values.push_back(LabelValue(category.GetNumericValue()));
            texts.push_back(category.GetLabel().GetValue());
        }
        MLastResult = MFile->AddValueLabel(position, desc.Name, values, texts);
    }
    return 0;
}

// Missing values of every kind keep the "." the case record starts with.
AZmissing* EXPORT_STATA7::UserMissingTable(std::uint32_t) { return nullptr; }

} // namespace KVTstatExport
