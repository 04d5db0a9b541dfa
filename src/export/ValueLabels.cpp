#include "export/ValueLabels.h"

#include "foundation/TypeConversion.h"
#include "kvtstat/Module.h"

#include <cmath>
#include <map>
#include <vector>

namespace KVTstatExport {

namespace {

// The number of a category that labels a value, false for any other category.
bool LabelledNumber(const KVTstat::TCategory& category, double& value) {
    if (!category.IsNumeric())
        return false;
    value = category.GetNumericValue();
    return std::isfinite(value) && value != KVTstat::SysMissValue;
}

} // namespace

KVTstat::TCategories NumericValueLabels(KVTstat::TCategories categories) {
    std::vector<double> order;
    std::map<double, int> chosen; // number -> index of the category whose label it keeps
    for (int i = 0; i < categories.Count(); ++i) {
        const KVTstat::TCategory& category = categories.Get(i);
        double value = 0;
        if (!LabelledNumber(category, value))
            continue;
        auto found = chosen.find(value);
        if (found == chosen.end()) {
            chosen.emplace(value, i);
            order.push_back(value);
            continue;
        }
        const std::string own = TypeConversion::DoubleToString(value);
        if (category.GetValue() == own && categories.Get(found->second).GetValue() != own)
            found->second = i;
    }
    KVTstat::TCategories result;
    for (double value : order) {
        // A copy keeps a stored label as it is, also one longer than a new label may be.
        KVTstat::TCategory copy(categories.Get(chosen[value]));
        copy.SetParent(std::string());
        result.Add(copy);
    }
    return result;
}

std::string NumericLabelOf(KVTstat::TCategories& categories, double value) {
    for (int i = 0; i < categories.Count(); ++i) {
        const KVTstat::TCategory& category = categories.Get(i);
        double number = 0;
        if (LabelledNumber(category, number) && number == value)
            return category.GetLabel().GetValue();
    }
    return std::string();
}

std::vector<TStringLabel>
StringValueLabels(KVTstat::TCategories& categories,
                  const std::function<std::optional<std::string>(const std::string&)>& written,
                  std::vector<TStringLabel>* blanked) {
    std::vector<TStringLabel> labels;
    std::map<std::string, std::size_t> at; // written value -> its entry in Labels; keyed by file values
    std::vector<bool> own;                 // per entry: its label is that of the category of the value itself
    const auto blank = [](const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; };
    for (int i = 0; i < categories.Count(); ++i) {
        const KVTstat::TCategory& category = categories.Get(i);
        const std::optional<std::string> held = written(category.GetValue());
        if (!held)
            continue;
        if (blank(*held) && !blank(category.GetValue())) {
            if (blanked)
                blanked->push_back({category.GetValue(), category.GetLabel().GetValue()});
            continue;
        }
        std::string value = *held;
        value.erase(value.find_last_not_of(' ') + 1);
        const bool isOwn = category.GetValue() == value;
        const auto [entry, added] = at.try_emplace(value, labels.size());
        if (added) {
            labels.push_back({value, category.GetLabel().GetValue()});
            own.push_back(isOwn);
        } else if (isOwn && !own[entry->second]) {
            labels[entry->second].Label = category.GetLabel().GetValue();
            own[entry->second] = true;
        }
    }
    return labels;
}

} // namespace KVTstatExport
