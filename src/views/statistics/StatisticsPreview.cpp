/*
 * Builds the HTML statistics page of one variable. GetFormattedStatistics reads the variable's
 * statistics options and its cached statistics, then picks the rows: the counted frequencies, or
 * else the numeric or fixed-string categories. It sorts a copy of those rows as the options say
 * and writes a table of them, followed by a summary table, into one string stream. WriteTable
 * writes the table and calls WriteFrequencyRow for each row; SharePercent turns a row's share in
 * tenths into the percent shown beside its bar.
 */
#include "views/statistics/StatisticsPreview.h"

#include "foundation/Tracker.h"
#include "foundation/TypeConversion.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/Categories.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/Missing.h"
#include "study/variables/NumericVar.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/Variable.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/CategoryFrequencyOrder.h"
#include "views/statistics/FigureText.h"
#include "views/statistics/Statistics.h"
#include "views/statistics/WideToHTML.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <locale>
#include <sstream>
#include <vector>

namespace DravonoPublisher {
namespace {

using Statistics::TCategoryFrequency;
using TRows = std::vector<TCategoryFrequency>;

// These are the cell openers the rows share. Spacer is an empty gap column between every two data
// columns, so the heading and the rows must add it in the same places for the columns to line up.
const char* const RightCell = "<td align=\"right\">";
const char* const RightNowrapCell = "<td nowrap align=\"right\">";
const char* const Spacer = "<td>&nbsp;&nbsp;</td>";

using Statistics::TFigure;

// Every count, weight total and summary figure passes through FigureText, so they all print in one
// form.
std::string F3(const TFigure& Value) { return Statistics::FigureText(Value); }

// Texts and labels are held as UTF-8; they are converted to UTF-16, which is what WideToHTML
// takes.
std::string TextToHTML(const TUnicode& Text) { return WideToHTML(Unicode::UTF8ToUTF16(Text.GetValue())); }

// The width in pixels of the bar of a percentage: 3 per percent, rounded up.
// A share is at most 100 percent; the range is checked all the same, since a
// double outside int has no int value.
int BarWidth(double Percent) {
    // For example, 33.4 percent gives ceil(100.2) = 101 pixels. NaN fails the test below and gives
    // 0.
    double width = std::ceil(Percent * 3);
    if (!(width >= 0))
        return 0;
    return width >= double(INT_MAX) ? INT_MAX : static_cast<int>(width);
}

// WithCounts adds the N, WN and share columns of a frequency table, and Weighted only matters
// together with it. WithMissingColumn adds the column that marks the missing values of a category
// table.
void WriteFrequencyRow(std::ostream& Page, const TCategoryFrequency& Row, bool Weighted, bool WithCounts,
                       bool WithMissingColumn) {
    Page << "<tr>\n";
    if (Row.IsText)
        Page << "<td nowrap>" << TextToHTML(Row.Text);
    else
        Page << RightNowrapCell << (IsSysMissing(Row.Value) ? "Sysmiss" : TypeConversion::DoubleToString(Row.Value));
    Page << "</td>\n";
    Page << Spacer << "\n" << "<td nowrap>" << TextToHTML(Row.Label) << "</td>\n";
    if (WithMissingColumn) {
        Page << Spacer << "\n" << "<td nowrap>";
        if (Row.Missing)
            Page << "Missing\n";
        Page << "</td>\n";
    }
    if (WithCounts) {
        Page << Spacer << "\n" << RightCell << F3(Row.N) << "</td>\n";
        if (Weighted)
            Page << Spacer << "\n" << RightCell << F3(Row.WN) << "</td>\n";
        if (Row.Missing) {
            Page << Spacer << "<td>Missing</td>\n";
        } else {
            // A row whose ShareTenths is 334 shows 33.4; a share of -1, which was not taken, shows
            // as 0.
            const double percent = SharePercent(Row, Weighted);
            Page << Spacer << "\n" << "<td><table cellspacing=0 cellpadding=0 border=0><tr>\n";
            // Shares come in tenths of a percent, so below 0.05 means exactly 0; that row gets the
            // percent text and no bar.
            if (percent >= 0.05)
                Page << "<td width=" << BarWidth(percent) << " bgcolor=#6688aa>\n"
                     << "<font size=-3>&nbsp;</font>\n"
                     << "</td>\n"
                     << "<td>&nbsp;" << percent << "%</td>\n";
            else
                Page << "<td>" << percent << "%</td>\n";
            Page << "</tr></table></td>\n";
        }
    }
    Page << "</tr>\n";
}

// Only the numeric categories give rows, in category order. Their counts and shares stay -1, and
// the variable decides which values are missing.
TRows GetNumericCategories(const Dravono::TNumericVar& Variable, const Dravono::TCategories& Categories) {
    TRows rows;
    for (int i = 0; i < Categories.Count(); ++i) {
        const Dravono::TCategory& category = Categories.Get(i);
        if (!category.IsNumeric())
            continue;
        TCategoryFrequency row;
        row.Value = category.GetNumericValue();
        row.Label = category.GetLabel();
        row.Missing = Variable.IsMissing(row.Value);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Every category gives a row here, with its value as text.
TRows GetFixedStringCategories(const Dravono::TFixedStringVar& Variable, const Dravono::TCategories& Categories) {
    TRows rows;
    for (int i = 0; i < Categories.Count(); ++i) {
        const Dravono::TCategory& category = Categories.Get(i);
        TCategoryFrequency row;
        row.IsText = true;
        row.Text = category.GetValue();
        row.Label = category.GetLabel();
        row.Missing = Variable.IsMissing(category.GetValue());
        rows.push_back(std::move(row));
    }
    return rows;
}

bool HasMissingCategory(const TRows& Rows) {
    return std::any_of(Rows.begin(), Rows.end(), [](const TCategoryFrequency& row) { return row.Missing; });
}

// Numeric tables right-align the Value heading to match their right-aligned value cells. In
// frequency mode the heading adds N, and WN when weighted.
void WriteTable(std::ostream& Page, const TRows& Rows, bool FrequencyMode, bool Numeric, bool Weighted) {
    Page << (FrequencyMode ? "<h5>Frequencies:</h5>\n" : "<h5>Categories:</h5>\n");
    Page << "<table cellspacing=2 cellpadding=0 border=0>\n" << "<tr>\n";
    Page << (Numeric ? RightNowrapCell : "<td nowrap>") << "\n";
    Page << "<b>Value</b></td>\n" << Spacer << "\n" << "<td nowrap><b>Label</b></td>\n";
    if (FrequencyMode) {
        Page << Spacer << "\n" << RightNowrapCell << "<b>N</b></td>\n";
        if (Weighted)
            Page << Spacer << "\n" << RightNowrapCell << "<b>WN</b></td>\n";
        // The two spacers cover the gap before the share column and the share column itself.
        Page << Spacer << "\n" << Spacer << "\n" << "</tr>\n";
        for (const TCategoryFrequency& row : Rows)
            WriteFrequencyRow(Page, row, Weighted, true, false);
    } else {
        // The heading row stays open; the rows follow at once.
        const bool missingColumn = HasMissingCategory(Rows);
        for (const TCategoryFrequency& row : Rows)
            WriteFrequencyRow(Page, row, false, false, missingColumn);
    }
    Page << "</table>\n";
}

// One Mean or StdDev row: the plain and the weighted figure, each when shown.
void WriteMomentRow(std::ostream& Page, const char* Name, bool Show, const TFigure& Value, bool ShowWeighted,
                    const TFigure& WeightedValue) {
    // When the plain figure is hidden, an empty cell keeps the weighted figure in its own column.
    Page << "<tr><td nowrap>" << Name << "</td>" << Spacer << "\n";
    if (Show)
        Page << RightCell << F3(Value) << "</td>\n";
    else
        Page << "<td/>\n";
    if (ShowWeighted)
        Page << Spacer << RightCell << F3(WeightedValue) << "</td>\n";
    Page << "</tr>\n";
}

// The Min or Max row: the number of a numeric variable, else the date.
void WriteExtremeRow(std::ostream& Page, const char* Name, bool Option, double Value, const Utils::TDate& Date) {
    if (!Option)
        return;
    // A numeric variable fills Value and a date variable fills Date, while the other stays
    // missing. When both are missing, no row is written.
    if (!IsSysMissing(Value))
        Page << "<tr><td nowrap>" << Name << "</td>" << Spacer << RightCell << F3(Value) << "</td></tr>\n";
    else if (!IsDateMissing(Date))
        Page << "<tr><td nowrap>" << Name << "</td>" << Spacer << RightCell << Date.ToString() << "</td></tr>\n";
}

void WriteSummary(std::ostream& Page, const Statistics::TSummaryStatistics& Summary,
                  const Dravono::TStatisticsOptions& Options, bool HasWeights) {
    // Figures stay figures up to their text: a weight total may pass the
    // largest double, or be the largest double, which is no missing value.
    using Statistics::IsMissingValue;
    const TFigure mean = Summary.GetMean();
    const TFigure weightedMean = Summary.GetWeightedMean();
    const TFigure stdDev = Summary.GetStdDev();
    const TFigure weightedStdDev = Summary.GetWeightedStdDev();
    const TFigure weightedValid = Summary.WeightedValid;
    // The weighted column appears only when the variable has weights and some weighted figure is
    // both switched on and has a value. The weighted valid count also needs the Weighted and Valid
    // options.
    const bool showWeightedValid =
        HasWeights && Options.GetWeighted() && !IsMissingValue(weightedValid) && Options.GetValid();
    const bool showMean = Options.GetMean() && !IsMissingValue(mean);
    const bool showWeightedMean = Options.GetMeanWeighted() && HasWeights && !IsMissingValue(weightedMean);
    const bool showStdDev = Options.GetStdDev() && !IsMissingValue(stdDev);
    const bool showWeightedStdDev = Options.GetStdDevWeighted() && HasWeights && !IsMissingValue(weightedStdDev);
    const bool weightedColumn = showWeightedValid || showWeightedMean || showWeightedStdDev;

    Page << "<h5>Summary Statistics:</h5>\n" << "<table cellspacing=0 cellpadding=0 border=0>\n";
    Page << "<tr><td nowrap><b>Type</b></td>" << Spacer << RightNowrapCell << "<b>Value</b></td>";
    if (weightedColumn)
        Page << Spacer << RightNowrapCell << "<b>Weighted</b></td>";
    Page << "</tr>\n";
    // The Valid row is written only when the Valid option is on.
    if (!IsSysMissing(Summary.Valid) && Options.GetValid()) {
        Page << "<tr><td nowrap>Valid</td>" << Spacer << RightCell << F3(Summary.Valid) << "</td>";
        if (showWeightedValid)
            Page << Spacer << RightCell << F3(weightedValid) << "</td>";
        Page << "</tr>\n";
    }
    WriteExtremeRow(Page, "Min", Options.GetMin(), Summary.Min, Summary.MinDate);
    WriteExtremeRow(Page, "Max", Options.GetMax(), Summary.Max, Summary.MaxDate);
    if (showMean || showWeightedMean)
        WriteMomentRow(Page, "Mean", showMean, mean, showWeightedMean, weightedMean);
    if (showStdDev || showWeightedStdDev)
        WriteMomentRow(Page, "StdDev", showStdDev, stdDev, showWeightedStdDev, weightedStdDev);
    Page << "</table>\n";
}

} // namespace

// A share of -1, which was not taken, is clamped to 0 before the division by 10; for example 1000
// tenths gives 100.0.
double SharePercent(const TCategoryFrequency& Row, bool Weighted) {
    return std::max(Weighted ? Row.WeightedShareTenths : Row.ShareTenths, std::int16_t(0)) / 10.0;
}

std::string TDravonoStatPreview::GetFormattedStatistics(Memory::TSafePointer<Dravono::TStudy> Study, int VarID,
                                                        BufferedStatistics::TBufferedStatistics& Cache) {
    TRACK("TDravonoStatPreview::GetFormattedStatistics");
    std::ostringstream page;
    // The classic locale keeps numbers written straight to the stream, such as the percents, free
    // of locale grouping and decimal commas.
    page.imbue(std::locale::classic());
    page << "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";

    const Dravono::TVariable& variable = Study->GetVar(VarID);
    const Dravono::TStatisticsOptions options(variable.GetStatisticsOptions());
    // The variable counts as having weights when its weighting is not empty. The weighted columns
    // also need the Weighted option.
    const bool hasWeights = !variable.GetWeighting().empty();
    const bool weighted = options.GetWeighted() && hasWeights;
    const Statistics::TStatistics& statistics = Cache.GetStatistics(Study, VarID);
    // TotalN is -1 when no frequencies were counted and 0 when there were no cases, so neither
    // case gives frequency mode. Frequency mode also needs both the Frequencies and the Valid
    // options.
    const bool frequencyMode = statistics.Categories.TotalN > 0 && options.GetFrequencies() && options.GetValid();
    const bool numeric = variable.GetType() == Dravono::TVariable::NUMERIC;

    TRows rows;
    if (frequencyMode) {
        // The rows are copied because the sort below must leave the cached rows in the order the
        // pass produced them.
        rows = statistics.Categories.Frequencies;
    } else if (numeric) {
        const Dravono::TNumericVar& typed = Study->GetNumericVar(VarID);
        rows = GetNumericCategories(typed, typed.GetCategories());
    } else if (variable.GetType() == Dravono::TVariable::FIXED_STRING) {
        const Dravono::TFixedStringVar& typed = Study->GetFixedStringVar(VarID);
        rows = GetFixedStringCategories(typed, typed.GetCategories());
    }
    // A stable sort keeps the pass or category order among rows that the ordering finds equal.
    std::stable_sort(rows.begin(), rows.end(),
                     Statistics::TCategoryFrequencyOrder(options.GetSorting(), options.GetMissingAtEnd()));
    if (!rows.empty())
        WriteTable(page, rows, frequencyMode, numeric, weighted);

    // The summary table is written only when some summary figure has a value and is switched on.
    if (Statistics::HasSummaryStatistics(statistics.Summary, options))
        WriteSummary(page, statistics.Summary, options, hasWeights);
    page << "</font>\n";
    return page.str();
}

} // namespace DravonoPublisher
