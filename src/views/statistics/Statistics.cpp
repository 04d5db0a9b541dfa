#include "views/statistics/Statistics.h"
#include "views/statistics/Percent.h"
#include "views/statistics/SummaryPass.h"
#include "views/statistics/Tally.h"

#include "foundation/SeededHash.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "study/Dataset.h"
#include "study/variables/Categories.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "study/variables/NumericVarImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace Statistics {
namespace {

// The tally of a value no case has.
const TFrequency Uncounted;

struct TUnicodeHash {
    std::size_t operator()(const TUnicode& text) const { return Utils::TSeededHash()(text.GetValue()); }
};

struct TDateHash {
    std::size_t operator()(const Utils::TDate& date) const {
        return Utils::TSeededHash()(date.GetYear() * 10000 + (date.GetMonth() + 1) * 100 + date.GetDay() + 1);
    }
};

// The weight with which a case counts: only a finite weight above 0 that is
// not system-missing; 0 for every other one.
inline double CaseWeight(const std::vector<double>* Weights, int Index) {
    if (!Weights)
        return 0;
    double w = (*Weights)[static_cast<std::size_t>(Index)];
    return w > 0 && w < SysMissing ? w : 0;
}

// One weight per case of the variable's dataset, or no weights at all.
template <class TVar>
void CheckWeights(const TVar& Variable, const std::vector<double>* Weights) {
    if (Weights)
        DRV_ASSERT(Variable.GetDataset().CaseCount()==(int)Weights->size());
}

// The totals of the counted values; the weight total is the exact sum of
// the rows' exact totals, rounded once.
template <class TKey>
void SetTotals(TCategoryStatistics& Table, const TCounts<TKey>& Counts, bool Weighted) {
    double n = 0;
    TValueSum wn;
    for (const auto& [key, frequency] : Counts) {
        n += frequency.N;
        if (frequency.WN)
            wn.Add(*frequency.WN);
    }
    Table.TotalN = n;
    Table.TotalWN = Weighted ? wn.Value().Rounded() : TFigure(-1);
}

// What the rows' shares are taken of: the valid count, and the exact weight
// total of the valid cases in a weighted pass.
struct TShareTotals {
    double Valid = 0;
    bool Weighted = false;
    TExactNumber WeightedValid;
};

// The counts of a row whose Missing is set; the shares of a valid value.
void SetCounts(TCategoryFrequency& Row, const TFrequency& Frequency, const TShareTotals& Totals) {
    Row.N = Frequency.N;
    const TExactNumber wn = Frequency.WN ? Frequency.WN->Value() : TExactNumber();
    Row.WN = Totals.Weighted ? wn.Rounded() : TFigure(-1);
    if (Row.Missing)
        return;
    Row.ShareTenths = static_cast<std::int16_t>(TenthsOfPercent(Frequency.N, Totals.Valid));
    if (Totals.Weighted)
        Row.WeightedShareTenths = static_cast<std::int16_t>(
            Totals.WeightedValid.IsZero() ? 0 : TenthsOfPercent(wn, Totals.WeightedValid));
}

// A documented category in category order: its value as a key, its label
// and its position among the variable's categories.
template <class TKey>
struct TCategoryKey {
    TKey Key;
    TUnicode Label;
    int Index;
};

// The rows of a variable with categories: the categories in their order with
// the counts of their values (each counted value goes to the first category
// that has it, a later category of the same value counts 0), then the other
// counted values in ascending order. Without counted values, the categories
// with the counts of the scale rule, shared out the same way; without those,
// the categories alone, uncounted. MakeRow sets the value fields and Missing
// of a row.
template <class TKey, class FMakeRow>
void BuildCategoryRows(TCategoryStatistics& Table, TCounts<TKey> Counted, TCounts<TKey> CategoryCounts,
                       const std::vector<TCategoryKey<TKey>>& Categories, const TShareTotals& Totals,
                       FMakeRow MakeRow) {
    auto categoryRow = [&](const TCategoryKey<TKey>& category) {
        TCategoryFrequency row = MakeRow(category.Key, category.Label);
        row.CategoryIndex = category.Index;
        return row;
    };
    if (!Counted.empty()) {
        SetTotals(Table, Counted, Totals.Weighted);
        for (const TCategoryKey<TKey>& category : Categories) {
            TCategoryFrequency row = categoryRow(category);
            auto entry = Counted.find(category.Key);
            SetCounts(row, entry == Counted.end() ? Uncounted : entry->second, Totals);
            if (entry != Counted.end())
                Counted.erase(entry);
            Table.Frequencies.push_back(std::move(row));
        }
        for (const auto& [key, frequency] : Counted) {
            TCategoryFrequency row = MakeRow(key, TUnicode());
            SetCounts(row, frequency, Totals);
            Table.Frequencies.push_back(std::move(row));
        }
    } else if (!CategoryCounts.empty()) {
        SetTotals(Table, CategoryCounts, Totals.Weighted);
        for (const TCategoryKey<TKey>& category : Categories) {
            TCategoryFrequency row = categoryRow(category);
            auto entry = CategoryCounts.find(category.Key);
            SetCounts(row, entry == CategoryCounts.end() ? Uncounted : entry->second, Totals);
            if (entry != CategoryCounts.end())
                CategoryCounts.erase(entry);
            Table.Frequencies.push_back(std::move(row));
        }
    } else {
        Table.TotalN = -1;
        Table.TotalWN = -1;
        for (const TCategoryKey<TKey>& category : Categories)
            Table.Frequencies.push_back(categoryRow(category));
    }
}

// The rows of a variable without categories: one per counted value, in
// ascending order.
template <class TKey, class FText>
void AppendFrequencies(TCategoryStatistics& Table, const TCounts<TKey>& Counted, const TShareTotals& Totals,
                       FText Text) {
    if (Counted.empty()) {
        Table.TotalN = -1;
        Table.TotalWN = -1;
        return;
    }
    SetTotals(Table, Counted, Totals.Weighted);
    for (const auto& [key, frequency] : Counted) {
        TCategoryFrequency row;
        row.IsText = true;
        row.Text = Text(key);
        SetCounts(row, frequency, Totals);
        Table.Frequencies.push_back(std::move(row));
    }
}

TShareTotals Shares(const TStatistics& Statistics, const TSummaryPass& Summary) {
    const bool weighted = !Statistics.Summary.WeightedValid.IsMissing();
    return {Statistics.Summary.Valid, weighted, weighted ? Summary.WeightedValid() : TExactNumber()};
}

// Numeric case values are read in chunks straight from the case data: the
// pass needs no copy of the whole variable.
constexpr int NumericChunkCases = 1 << 16;

// Visit sees every case; Done follows each chunk.
template <class F, class FDone>
void ForEachNumericCase(const Dravono::TNumericVar& Variable, int CaseCount, F Visit, FDone Done) {
    std::vector<double> chunk;
    // 64-bit steps: the step past the last chunk of a count near INT_MAX
    // must not wrap around.
    for (std::int64_t start = 0; start < CaseCount; start += NumericChunkCases) {
        const int first = static_cast<int>(start);
        const int last = static_cast<int>(std::min<std::int64_t>(CaseCount, start + NumericChunkCases) - 1);
        Shell::CheckStop();
        Variable.GetNumericImpl().GetData(first, last, chunk);
        for (int k = 0; k <= last - first; ++k)
            Visit(first + k, chunk[static_cast<std::size_t>(k)]);
        Done();
    }
}

} // namespace

TStatistics CalculateStatistics(const Dravono::TNumericVar& Variable, const std::vector<double>* Weights,
                                bool FullFrequencies) {
    const int caseCount = Variable.GetDataset().CaseCount();
    CheckWeights(Variable, Weights);
    const bool weighted = Weights != nullptr;
    TStatistics result;
    TSummaryPass summary(weighted, true);

    std::vector<TCategoryKey<double>> categories;
    const Dravono::TCategories& documented = Variable.GetCategories();
    for (int i = 0; i < documented.Count(); ++i) {
        const Dravono::TCategory& category = documented.Get(i);
        if (category.IsNumeric())
            categories.push_back({category.GetNumericValue(), category.GetLabel(), i});
    }

    // A Scale variable counts only the cases that hold a category value.
    const bool scaleRule = Variable.GetMeasure() == Dravono::TVariable::SCALE && !FullFrequencies;
    Utils::THashSet<double> categoryValues;
    if (scaleRule)
        for (const auto& category : categories)
            if (!std::isnan(category.Key))
                categoryValues.insert(category.Key);
    TTally<double> tally;
    TCounts<double> categoryCounts;

    // The valid numbers of each chunk go to the summary together.
    TValueChunk valid;
    valid.Values.reserve(NumericChunkCases);
    if (weighted)
        valid.Weights.reserve(NumericChunkCases);
    ForEachNumericCase(
        Variable, caseCount,
        [&](int Index, double Value) {
            // NaN and infinities are no values: they count as system-missing.
            if (!std::isfinite(Value))
                Value = SysMissing;
            const double w = CaseWeight(Weights, Index);
            if (scaleRule) {
                if (categoryValues.count(Value))
                    categoryCounts[Value].Count(w, weighted);
            } else {
                tally.Count(Value, w, weighted);
            }
            if (Variable.IsMissing(Value)) {
                summary.AddMissing(w);
            } else {
                valid.Values.push_back(Value);
                if (weighted)
                    valid.Weights.push_back(w);
            }
        },
        [&] {
            summary.AddValues(valid);
            valid.Clear();
        });
    result.Summary = summary.Finish();

    BuildCategoryRows(result.Categories, tally.Ordered(), std::move(categoryCounts), categories,
                      Shares(result, summary), [&](double Value, const TUnicode& Label) {
                          TCategoryFrequency row;
                          row.Value = Value;
                          row.Label = Label;
                          row.Missing = Variable.IsMissing(Value);
                          return row;
                      });
    return result;
}

TStatistics CalculateStatistics(const Dravono::TFixedStringVar& Variable, const std::vector<double>* Weights) {
    const int caseCount = Variable.GetDataset().CaseCount();
    CheckWeights(Variable, Weights);
    const bool weighted = Weights != nullptr;
    TStatistics result;
    TSummaryPass summary(weighted, true);

    TTally<std::string> tally;
    for (int i = 0; i < caseCount; ++i) {
        const std::string text = Variable.GetData(i);
        if (text.empty())
            continue;
        const double w = CaseWeight(Weights, i);
        tally.Count(text, w, weighted);
        if (Variable.IsMissing(text))
            summary.AddMissing(w);
        else
            summary.AddValid(w);
    }
    result.Summary = summary.Finish();

    std::vector<TCategoryKey<std::string>> categories;
    const Dravono::TCategories& documented = Variable.GetCategories();
    for (int i = 0; i < documented.Count(); ++i)
        categories.push_back({documented.Get(i).GetValue(), documented.Get(i).GetLabel(), i});
    BuildCategoryRows(result.Categories, tally.Ordered(), TCounts<std::string>(), categories, Shares(result, summary),
                      [&](const std::string& Text, const TUnicode& Label) {
                          TCategoryFrequency row;
                          row.IsText = true;
                          row.Text = Text;
                          row.Label = Label;
                          row.Missing = Variable.IsMissing(Text);
                          return row;
                      });
    return result;
}

TStatistics CalculateStatistics(const Dravono::TDynamicStringVar& Variable, const std::vector<double>* Weights) {
    const int caseCount = Variable.GetDataset().CaseCount();
    CheckWeights(Variable, Weights);
    const bool weighted = Weights != nullptr;
    TStatistics result;
    TSummaryPass summary(weighted, false);

    TTally<TUnicode, TUnicodeHash> tally;
    for (int i = 0; i < caseCount; ++i) {
        const TUnicode text = Variable.GetData(i);
        if (text.IsEmpty())
            continue;
        const double w = CaseWeight(Weights, i);
        tally.Count(text, w, weighted);
        summary.AddValid(w);
    }
    result.Summary = summary.Finish();
    AppendFrequencies(result.Categories, tally.Ordered(), Shares(result, summary), [](const TUnicode& Text) { return Text; });
    return result;
}

TStatistics CalculateStatistics(const Dravono::TDateVar& Variable, const std::vector<double>* Weights) {
    const int caseCount = Variable.GetDataset().CaseCount();
    CheckWeights(Variable, Weights);
    const bool weighted = Weights != nullptr;
    TStatistics result;
    TSummaryPass summary(weighted, false);

    TTally<Utils::TDate, TDateHash> tally;
    for (int i = 0; i < caseCount; ++i) {
        const Utils::TDate date = Variable.GetData(i);
        if (!date.HasYear())
            continue;
        const double w = CaseWeight(Weights, i);
        tally.Count(date, w, weighted);
        summary.AddDate(date, w);
    }
    result.Summary = summary.Finish();
    AppendFrequencies(result.Categories, tally.Ordered(), Shares(result, summary),
                      [](const Utils::TDate& Date) { return TUnicode(Date.ToString()); });
    return result;
}

} // namespace Statistics
