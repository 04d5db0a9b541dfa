#include "views/statistics/Statistics.h"
#include "views/statistics/Percent.h"
#include "views/statistics/SummaryPass.h"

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
#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

namespace Statistics {
namespace {

// The tally of one distinct value: a count, exact in a double, and in a
// weighted pass the exact total of its weights.
struct TFrequency {
    double N = 0;
    std::unique_ptr<TValueSum> WN;

    void Count(double W, bool Weighted) {
        N += 1;
        if (Weighted) {
            if (!WN)
                WN = std::make_unique<TValueSum>();
            if (W != 0)
                WN->Add(W);
        }
    }
};

// The tally of a value no case has.
const TFrequency Uncounted;

// Ascending key order. A category may hold NaN, which no counted value is
// (cases holding NaN count as system-missing): it sorts above every number
// and is equivalent only to itself, so that looking it up finds no other
// value's entry.
struct TKeyOrder {
    template <class TKey>
    bool operator()(const TKey& a, const TKey& b) const {
        return a < b;
    }
    bool operator()(double a, double b) const { return a < b || (std::isnan(b) && !std::isnan(a)); }
};

template <class TKey>
using TCounts = std::map<TKey, TFrequency, TKeyOrder>;

struct TUnicodeHash {
    std::size_t operator()(const TUnicode& text) const { return Utils::TSeededHash()(text.GetValue()); }
};

struct TDateHash {
    std::size_t operator()(const Utils::TDate& date) const {
        return Utils::TSeededHash()(date.GetYear() * 10000 + (date.GetMonth() + 1) * 100 + date.GetDay() + 1);
    }
};

// The distinct values of one pass with their counts. Counting is hashed,
// since it runs once per case; the rows want ascending key order, which
// Ordered gives once at the end. A pass that meets more than
// MaxDistinctValues keys forgets them all and counts no further value.
template <class TKey, class THash = Utils::TSeededHash>
class TTally {
public:
    void Count(const TKey& Key, double W, bool Weighted) {
        if (MOverflowed)
            return;
        auto [entry, inserted] = MCounts.try_emplace(Key);
        entry->second.Count(W, Weighted);
        if (inserted && MCounts.size() > MaxDistinctValues) {
            MCounts.clear();
            MOverflowed = true;
        }
    }

    TCounts<TKey> Ordered() {
        return TCounts<TKey>(std::make_move_iterator(MCounts.begin()), std::make_move_iterator(MCounts.end()));
    }

private:
    std::unordered_map<TKey, TFrequency, THash> MCounts;
    bool MOverflowed = false;
};

// Numbers are counted in an open-addressed table: a variable's values are few
// and repeat case after case, and this is the one lookup of the pass over the
// cases. The slot comes from the seeded hash, so that values a file chooses
// do not pile up in one run of slots. 0 and -0 are one key, kept as first
// met, as in the hashed tally. The slots hold keys and counts only, so that
// the table stays small; the weight totals of a weighted pass stand apart,
// in the order in which their keys were first met.
template <>
class TTally<double> {
public:
    TTally() : MSlots(16) {}

    void Count(double Key, double W, bool Weighted) {
        if (MOverflowed)
            return;
        TSlot* slot = Find(Key);
        if (!slot->Used()) {
            if (MKeys == MaxDistinctValues) {
                MSlots.clear();
                MWeights.clear();
                MRecent.clear();
                MOverflowed = true;
                return;
            }
            if (2 * (MKeys + 1) > MSlots.size()) {
                Grow();
                slot = Find(Key);
            }
            *slot = {Key, 0, static_cast<std::int32_t>(MKeys++)};
            if (Weighted) {
                MWeights.emplace_back(std::make_unique<TValueSum>());
                MRecent.emplace_back();
            }
        }
        slot->N += 1;
        if (Weighted && W != 0)
            MRecent[static_cast<std::size_t>(slot->Entry)].Add(W, *MWeights[static_cast<std::size_t>(slot->Entry)]);
    }

    TCounts<double> Ordered() {
        for (std::size_t entry = 0; entry < MRecent.size(); ++entry)
            MRecent[entry].Flush(*MWeights[entry]);
        TCounts<double> counts;
        for (const TSlot& slot : MSlots)
            if (slot.Used()) {
                TFrequency& frequency = counts[slot.Key];
                frequency.N = slot.N;
                if (!MWeights.empty())
                    frequency.WN = std::move(MWeights[static_cast<std::size_t>(slot.Entry)]);
            }
        return counts;
    }

private:
    struct TSlot {
        double Key = 0;
        double N = 0;
        std::int32_t Entry = -1; // of the weight total; -1: a free slot

        bool Used() const { return Entry >= 0; }
    };

    // The slot of the key, or the free slot where it goes.
    TSlot* Find(double Key) {
        const std::size_t mask = MSlots.size() - 1;
        std::size_t at = Utils::TSeededHash()(Key) & mask;
        while (MSlots[at].Used() && !(MSlots[at].Key == Key))
            at = (at + 1) & mask;
        return &MSlots[at];
    }

    void Grow() {
        std::vector<TSlot> old(MSlots.size() * 2);
        old.swap(MSlots);
        for (const TSlot& slot : old)
            if (slot.Used())
                *Find(slot.Key) = slot;
    }

    std::vector<TSlot> MSlots; // a power of 2 of slots, at most half used
    std::size_t MKeys = 0;
    // The weights of a key lately met that lie within a window of 11
    // exponents, summed as whole numbers in units of 2^Low: each below 2^63,
    // their sum over at most 2^31 cases below 2^94. A weight outside the
    // window passes the sum to the key's total and opens a window around it.
    struct TRecentWeights {
        static constexpr int Window = 10;
        __int128 Sum = 0;
        int Low = INT_MAX / 2; // no window yet

        void Add(double W, TValueSum& Total) {
            const TBinaryDouble w(W); // above 0
            int shift = w.Exponent - Low;
            if (shift < 0 || shift > Window) {
                Flush(Total);
                Low = w.Exponent - Window / 2;
                shift = Window / 2;
            }
            Sum += static_cast<__int128>(w.Mantissa << shift);
        }
        void Flush(TValueSum& Total) {
            if (Sum != 0)
                Total.AddWhole(Sum, Low);
            Sum = 0;
        }
    };

    std::vector<std::unique_ptr<TValueSum>> MWeights; // of a weighted pass
    std::vector<TRecentWeights> MRecent;              // beside each weight total
    bool MOverflowed = false;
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
