#include "ddi/sections/Catgry.h"

#include "ddi/CodeBookSink.h"
#include "ddi/ElementWriters.h"
#include "ddi/sections/SumStat.h"
#include "foundation/TypeConversion.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/variables/Categories.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"
#include "study/variables/StatisticsOptions.h"
#include "views/statistics/CategoryFrequencyOrder.h"
#include "views/statistics/Statistics.h"

#include <algorithm>
#include <map>
#include <set>

namespace DDI {

namespace {

using TRows = std::vector<Statistics::TCategoryFrequency>;

// The categories of a numeric variable as rows without counts; a category
// whose value is no number has no numeric row.
TRows NumericCategoryRows(const Dravono::TNumericVar& variable, const Dravono::TCategories& categories) {
    TRows rows;
    for (int i = 0; i < categories.Count(); ++i) {
        const Dravono::TCategory& category = categories.Get(i);
        if (!category.IsNumeric())
            continue;
        Statistics::TCategoryFrequency row;
        row.Value = category.GetNumericValue();
        row.Label = category.GetLabel();
        row.Missing = variable.IsMissing(row.Value);
        row.CategoryIndex = i;
        rows.push_back(row);
    }
    return rows;
}

TRows StringCategoryRows(const Dravono::TFixedStringVar& variable, const Dravono::TCategories& categories) {
    TRows rows;
    for (int i = 0; i < categories.Count(); ++i) {
        const Dravono::TCategory& category = categories.Get(i);
        Statistics::TCategoryFrequency row;
        row.IsText = true;
        row.Text = TUnicode(category.GetValue());
        row.Label = category.GetLabel();
        row.Missing = variable.IsMissing(category.GetValue());
        row.CategoryIndex = i;
        rows.push_back(row);
    }
    return rows;
}

// The category that gives the row, or null for a value no category gives.
const Dravono::TCategory* CategoryOf(const Dravono::TCategories* categories,
                                     const Statistics::TCategoryFrequency& row) {
    if (!categories || row.CategoryIndex < 0 || row.CategoryIndex >= categories->Count())
        return nullptr;
    return &categories->Get(row.CategoryIndex);
}

// The value of a row as written: a category's value exactly as the study
// gives it (its blanks, its spelling of a number), any other value as text.
std::string ValueText(const Dravono::TCategories* categories, const Statistics::TCategoryFrequency& row) {
    if (const Dravono::TCategory* category = CategoryOf(categories, row))
        return category->GetValue();
    return row.IsText ? row.Text.GetValue() : TypeConversion::DoubleToString(row.Value);
}

void WriteCatStats(XML::TElement& catgry, const Statistics::TCategoryFrequency& row, bool weighted) {
    if (row.N == -1.0)
        return;
    catgry.AddElement("catStat", StatisticText(row.N))->AddAttribute("type", "freq");
    if (!weighted)
        return;
    XML::TElement* weightedStat = catgry.AddElement("catStat", StatisticText(row.WN));
    weightedStat->AddAttribute("wgtd", "wgtd");
    weightedStat->AddAttribute("type", "freq");
}

void WriteFlat(ACodeBookSink& sink, const Dravono::TCategories* categories, const TRows& rows, bool weighted) {
    for (const Statistics::TCategoryFrequency& row : rows) {
        XML::TElement* catgry = sink.Current().AddElement("catgry");
        if (row.Missing)
            catgry->AddAttribute("missing", "Y");
        const bool sysmiss = !row.IsText && IsSysMissing(row.Value);
        WriteExactText(*catgry, "catValu", TUnicode(sysmiss ? std::string("Sysmiss") : ValueText(categories, row)));
        WriteTextElement(*catgry, "labl", row.Label);
        const Dravono::TCategory* category = CategoryOf(categories, row);
        if (category && !sysmiss)
            WriteTextElement(*catgry, "txt", category->GetText());
        WriteCatStats(*catgry, row, weighted);
        sink.Flush();
    }
}

// Only categories are written in the tree, each with the counts of the row
// that its category gives, so that every spelling of a number finds its own
// row; children nest after their parent's counts. A value given twice among
// the categories is one node: it stands where it is first met under its
// parent, and each of its children is written once, so that the document
// grows with the categories however often they are given. Its row is that of
// the first category of the value, the one that holds its counts (a category
// given again gets a row of nothing counted). The tree is walked with an
// explicit stack, so that any depth is safe.
void WriteTree(ACodeBookSink& sink, const Dravono::TCategories& categories, const TRows& rows, bool weighted) {
    std::map<std::string, const Statistics::TCategoryFrequency*> byValue;
    for (const Statistics::TCategoryFrequency& row : rows)
        if (const Dravono::TCategory* category = CategoryOf(&categories, row))
            byValue.emplace(category->GetValue(), &row);
    // Every copy of a value is the one category that a lookup of the value
    // gives, so the categories written are known by their address.
    std::set<const Dravono::TCategory*> written;

    // A null parent stands for the open "var": a top-level category, written
    // once the subtree before it is complete.
    struct TPending {
        XML::TElement* Parent;
        const Dravono::TCategory* Category;
    };
    std::vector<TPending> pending;
    for (int i = categories.Count() - 1; i >= 0; --i)
        if (categories.Get(i).GetParent().empty())
            pending.push_back({nullptr, &categories.Get(i)});
    while (!pending.empty()) {
        const TPending next = pending.back();
        pending.pop_back();
        if (!written.insert(next.Category).second)
            continue;
        const std::string value = next.Category->GetValue();
        if (!next.Parent)
            sink.Flush();
        XML::TElement& parent = next.Parent ? *next.Parent : sink.Current();
        const auto found = byValue.find(value);
        const Statistics::TCategoryFrequency* row = found == byValue.end() ? nullptr : found->second;
        XML::TElement* catgry = parent.AddElement("catgry");
        if (row && row->Missing)
            catgry->AddAttribute("missing", "Y");
        WriteExactText(*catgry, "catValu", TUnicode(value));
        WriteTextElement(*catgry, "labl", next.Category->GetLabel());
        WriteTextElement(*catgry, "txt", next.Category->GetText());
        if (row)
            WriteCatStats(*catgry, *row, weighted);
        for (int c = categories.ChildCount(value) - 1; c >= 0; --c)
            pending.push_back({catgry, &categories.GetChild(value, c)});
    }
    sink.Flush();
}

} // namespace

void WriteCategories(ACodeBookSink& sink, const Dravono::TVariable& variable,
                     const Statistics::TCategoryStatistics& statistics, bool weighted) {
    const Dravono::TStatisticsOptions& options = variable.GetStatisticsOptions();
    const bool frequencies = statistics.TotalN > 0 && options.GetFrequencies() && options.GetValid();
    const bool weightedCounts = weighted && options.GetWeighted() && frequencies;

    const Dravono::TDataset& dataset = variable.GetDataset();
    const Dravono::TCategories* categories = nullptr;
    TRows rows;
    if (variable.GetType() == Dravono::TVariable::NUMERIC) {
        const Dravono::TNumericVar& numeric = dataset.GetNumericVarAtIndex(variable.GetIndex());
        categories = &numeric.GetCategories();
        if (!frequencies)
            rows = NumericCategoryRows(numeric, *categories);
    } else if (variable.GetType() == Dravono::TVariable::FIXED_STRING) {
        const Dravono::TFixedStringVar& fixed = dataset.GetFixedStringVarAtIndex(variable.GetIndex());
        categories = &fixed.GetCategories();
        if (!frequencies)
            rows = StringCategoryRows(fixed, *categories);
    }
    if (frequencies)
        rows = statistics.Frequencies;
    if (rows.empty())
        return;
    // The tree takes its order from the categories, the flat form from the options.
    if (categories && categories->HasHierarchy()) {
        WriteTree(sink, *categories, rows, weightedCounts);
        return;
    }
    std::stable_sort(rows.begin(), rows.end(),
                     Statistics::TCategoryFrequencyOrder(options.GetSorting(), options.GetMissingAtEnd()));
    WriteFlat(sink, categories, rows, weightedCounts);
}

} // namespace DDI
