/*
 * Writes a variable's "statistics" object from the buffered statistics cache. The summary figures
 * go through Figure and Extreme. The frequency rows are copied, stable-sorted by the variable's
 * sorting options, and written with value, label, counts, missing flag and percentage. Figures
 * that are missing become null. Figures too large for a double are written as whole digits, so no
 * digits are lost.
 */
#include "studydump/DumpStatistics.h"

#include "study/Study.h"
#include "study/variables/Missing.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/Variable.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/CategoryFrequencyOrder.h"
#include "views/statistics/FigureText.h"
#include "views/statistics/Statistics.h"
#include "views/statistics/StatisticsPreview.h"

#include <algorithm>
#include <string>
#include <vector>

namespace StudyDump {
namespace {

// A figure, or null for no figure and for the -1 of counts that were not
// taken; beyond the largest double with all its digits.
void Figure(TJsonWriter& json, const std::string& key, const Statistics::TFigure& value, bool minusOneIsNone = false) {
    json.Key(key);
    if (Statistics::IsMissingValue(value) || (minusOneIsNone && value == -1))
        json.Null();
    else if (value.IsBeyondDouble())
        json.WholeNumber(Statistics::WholeDigits(value));
    else
        json.Number(value.ToDouble());
}

// Writes the number if one is set, otherwise the date as text, otherwise null. A date variable's
// minimum and maximum therefore come out as strings.
void Extreme(TJsonWriter& json, const std::string& key, double value, const Utils::TDate& date) {
    json.Key(key);
    if (!IsSysMissing(value))
        json.Number(value);
    else if (!IsDateMissing(date))
        json.String(date.ToString());
    else
        json.Null();
}

} // namespace

void DumpStatistics(TJsonWriter& json, Memory::TSafePointer<Dravono::TStudy> Study,
                    BufferedStatistics::TBufferedStatistics& Cache, const Dravono::TVariable& Variable) {
    const Statistics::TStatistics& statistics = Cache.GetStatistics(Study, Variable.GetID());
    const Statistics::TSummaryStatistics& summary = statistics.Summary;
    const Dravono::TStatisticsOptions& options = Variable.GetStatisticsOptions();
    // "weighted" means the variable has at least one weight variable, whatever its options say.
    const bool hasWeights = !Variable.GetWeighting().empty();

    json.Key("statistics");
    json.BeginObject();
    json.Key("weighted");
    json.Bool(hasWeights);
    Figure(json, "valid", summary.Valid);
    Figure(json, "invalid", summary.Invalid);
    Figure(json, "weightedValid", summary.WeightedValid);
    Figure(json, "weightedInvalid", summary.WeightedInvalid);
    Extreme(json, "min", summary.Min, summary.MinDate);
    Extreme(json, "max", summary.Max, summary.MaxDate);
    Figure(json, "mean", summary.GetMean());
    Figure(json, "stdDev", summary.GetStdDev());
    Figure(json, "weightedMean", summary.GetWeightedMean());
    Figure(json, "weightedStdDev", summary.GetWeightedStdDev());
    // The totals and the row counts pass true, so the -1 of a count that was not taken becomes
    // null rather than -1.
    Figure(json, "totalN", statistics.Categories.TotalN, true);
    Figure(json, "totalWN", statistics.Categories.TotalWN, true);

    // Sorting a copy leaves the cache's order untouched. The stable sort keeps the cache's order
    // among rows the sort treats as equal.
    std::vector<Statistics::TCategoryFrequency> rows = statistics.Categories.Frequencies;
    std::stable_sort(rows.begin(), rows.end(),
                     Statistics::TCategoryFrequencyOrder(options.GetSorting(), options.GetMissingAtEnd()));
    // Percentages use weighted counts only when the variable has weights and its options ask for
    // weighting.
    const bool weightedShares = hasWeights && options.GetWeighted();
    json.Key("frequencies");
    json.BeginArray();
    for (const Statistics::TCategoryFrequency& row : rows) {
        json.BeginObject();
        json.Key("value");
        if (row.IsText)
            json.String(row.Text.GetValue());
        else if (IsSysMissing(row.Value))
            json.Null();
        else
            json.Number(row.Value);
        json.Key("label");
        json.String(row.Label.GetValue());
        Figure(json, "n", row.N, true);
        Figure(json, "wn", row.WN, true);
        json.Key("missing");
        json.Bool(row.Missing);
        json.Key("percent");
        // Missing rows, and rows whose count was not taken, get a null percentage.
        if (row.Missing || row.N == -1)
            json.Null();
        else
            json.Number(DravonoPublisher::SharePercent(row, weightedShares));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

} // namespace StudyDump
