/*
 * Turns a variable's summary statistics into "sumStat" elements. WriteSumStat checks each flag in
 * the statistics options and picks the matching figure. AddSumStat builds one element with the
 * text and a "type" attribute, plus "wgtd" for weighted figures. AddFigure and AddExtreme skip
 * values that are missing, so an unavailable statistic produces no element rather than an empty
 * one. StatisticText delegates to Statistics::FigureText.
 */
#include "ddi/sections/SumStat.h"

#include "ddi/ElementWriters.h"
#include "foundation/XmlElement.h"
#include "study/variables/Missing.h"
#include "study/variables/StatisticsOptions.h"
#include "views/statistics/FigureText.h"
#include "views/statistics/Statistics.h"

namespace DDI {

namespace {

void AddSumStat(XML::TElement& var, const std::string& text, bool weighted, const char* type) {
    XML::TElement* element = var.AddElement("sumStat", TUnicode(text));
    // "wgtd" is added before "type", so weighted elements carry both attributes in that order.
    if (weighted)
        element->AddAttribute("wgtd", "wgtd");
    element->AddAttribute("type", type);
}

// A figure with a value; system-missing ones are left out.
void AddFigure(XML::TElement& var, const Statistics::TFigure& value, bool weighted, const char* type) {
    // A missing figure writes no element at all.
    if (!Statistics::IsMissingValue(value))
        AddSumStat(var, StatisticText(value), weighted, type);
}

// A numeric extreme, or else the extreme date of a date variable.
void AddExtreme(XML::TElement& var, double value, const Utils::TDate& date, const char* type) {
    // The date is used only when the numeric value is system-missing and the date has a year. With
    // neither, nothing is written.
    if (!IsSysMissing(value))
        AddSumStat(var, StatisticText(value), false, type);
    else if (date.HasYear())
        AddSumStat(var, DateText(date), false, type);
}

} // namespace

std::string StatisticText(const Statistics::TFigure& value) { return Statistics::FigureText(value); }

void WriteSumStat(XML::TElement& var, const Dravono::TStatisticsOptions& options,
                  const Statistics::TSummaryStatistics& summary, bool invalidCounts) {
    // The weighted counts are nested under the valid flag, so GetWeighted alone writes nothing
    // unless GetValid is also set.
    if (options.GetValid()) {
        AddFigure(var, summary.Valid, false, "vald");
        if (options.GetWeighted())
            AddFigure(var, summary.WeightedValid, true, "vald");
        if (invalidCounts) {
            AddFigure(var, summary.Invalid, false, "invd");
            if (options.GetWeighted())
                AddFigure(var, summary.WeightedInvalid, true, "invd");
        }
    }
    // Extremes are always written unweighted.
    if (options.GetMin())
        AddExtreme(var, summary.Min, summary.MinDate, "min");
    if (options.GetMax())
        AddExtreme(var, summary.Max, summary.MaxDate, "max");
    // Mean and standard deviation have separate flags for plain and weighted figures, unlike the
    // counts, which share GetWeighted.
    if (options.GetMean())
        AddFigure(var, summary.GetMean(), false, "mean");
    if (options.GetMeanWeighted())
        AddFigure(var, summary.GetWeightedMean(), true, "mean");
    if (options.GetStdDev())
        AddFigure(var, summary.GetStdDev(), false, "stdev");
    if (options.GetStdDevWeighted())
        AddFigure(var, summary.GetWeightedStdDev(), true, "stdev");
}

} // namespace DDI
