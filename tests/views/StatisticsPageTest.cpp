// The statistics page: its tables, rows and columns as the variable's
// statistics options switch them.

#include "StatisticsFixture.h"
#include "foundation/SafePointer.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/StatisticsPreview.h"
#include "views/statistics/WideToHTML.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Every page starts with this font line, so each whole-page expectation below is prefixed with it.
const std::string FontLine = "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n";

// Keeps the opened study and one statistics cache for the fixture's lifetime, so several Page
// calls share them.
class StatisticsPageTest : public StatisticsTest {
public:
    // Writes the study and opens it as the main window holds it.
    void Open(const TWriterStudy& study) {
        Write(study);
        // release() hands ownership of the opened study from the base fixture's pointer to MOwner.
        MOwner.SetPointer(StatisticsTest::Open().release());
    }

    // Renders through the TStatisticsPreview base type, as callers that hold only that type do.
    // The variable is picked by id from the owned study, and figures go through MCache.
    std::string Page(int id) {
        DravonoPublisher::TDravonoStatPreview preview;
        DravonoPublisher::TStatisticsPreview& renderer = preview;
        return renderer.GetFormattedStatistics(MOwner, id, MCache);
    }

    Memory::TSafePointer<Dravono::TStudy> MOwner;
    // The cache is built with a default-constructed shared progress object.
    BufferedStatistics::TBufferedStatistics MCache{Memory::TShared<Progress::TProgress>()};
};

} // namespace

// Values 1, 2, 2, 9 with 9 declared discrete missing give 3 valid cases. The shares are 1/3 =
// 33.3% and 2/3 = 66.7%, and the missing row gets "Missing" instead of a bar. The mean is 5/3 =
// 1.667. The squared deviations sum to 4/9 + 2 × 1/9 = 2/3, and divided by n − 1 = 2 that gives
// 1/3, whose root is 0.577.
TEST_F(StatisticsPageTest, FrequencyTableWithBarsAndSummaryWhenEveryOptionIsOn) {
    TWriterStudy study = OneDataset(4);
    AddNumeric(study, 1, {1, 2, 2, 9}).Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    Open(study);
    const std::string bar = "<td>&nbsp;&nbsp;</td>\n<td><table cellspacing=0 cellpadding=0 border=0><tr>\n";
    EXPECT_EQ(Page(1), FontLine + R"(<h5>Frequencies:</h5>
<table cellspacing=2 cellpadding=0 border=0>
<tr>
<td nowrap align="right">
<b>Value</b></td>
<td>&nbsp;&nbsp;</td>
<td nowrap><b>Label</b></td>
<td>&nbsp;&nbsp;</td>
<td nowrap align="right"><b>N</b></td>
<td>&nbsp;&nbsp;</td>
<td>&nbsp;&nbsp;</td>
</tr>
<tr>
<td nowrap align="right">1</td>
<td>&nbsp;&nbsp;</td>
<td nowrap></td>
<td>&nbsp;&nbsp;</td>
<td align="right">1</td>
)" + bar + R"(<td width=100 bgcolor=#6688aa>
<font size=-3>&nbsp;</font>
</td>
<td>&nbsp;33.3%</td>
</tr></table></td>
</tr>
<tr>
<td nowrap align="right">2</td>
<td>&nbsp;&nbsp;</td>
<td nowrap></td>
<td>&nbsp;&nbsp;</td>
<td align="right">2</td>
)" + bar + R"(<td width=201 bgcolor=#6688aa>
<font size=-3>&nbsp;</font>
</td>
<td>&nbsp;66.7%</td>
</tr></table></td>
</tr>
<tr>
<td nowrap align="right">9</td>
<td>&nbsp;&nbsp;</td>
<td nowrap></td>
<td>&nbsp;&nbsp;</td>
<td align="right">1</td>
<td>&nbsp;&nbsp;</td><td>Missing</td>
</tr>
</table>
<h5>Summary Statistics:</h5>
<table cellspacing=0 cellpadding=0 border=0>
<tr><td nowrap><b>Type</b></td><td>&nbsp;&nbsp;</td><td nowrap align="right"><b>Value</b></td></tr>
<tr><td nowrap>Valid</td><td>&nbsp;&nbsp;</td><td align="right">3</td></tr>
<tr><td nowrap>Min</td><td>&nbsp;&nbsp;</td><td align="right">1</td></tr>
<tr><td nowrap>Max</td><td>&nbsp;&nbsp;</td><td align="right">2</td></tr>
<tr><td nowrap>Mean</td><td>&nbsp;&nbsp;</td>
<td align="right">1.667</td>
</tr>
<tr><td nowrap>StdDev</td><td>&nbsp;&nbsp;</td>
<td align="right">0.577</td>
</tr>
</table>
</font>
)");
}

TEST_F(StatisticsPageTest, CategoriesTableWithoutFrequenciesAndWithEverySummaryOptionOff) {
    TWriterStudy study = OneDataset(2);
    auto& v = AddNumeric(study, 1, {1, 1});
    v.Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    // The label's entities decode to a doubled space, &, < and quotes. The page escapes & and <
    // but not >, and turns the second space into &nbsp;. Category "x" is not a number and so gets
    // no row.
    v.Categories = CategoriesOf({{"9", "Refused"}, {"x", "Text"}, {"1", "One &amp; &lt;only&gt;  &quot;two&quot; lines"}});
    v.ExtendedInfo = ExtInfo({}, R"(Frequencies="FALSE" Valid="FALSE" Min="FALSE" Max="FALSE" Mean="FALSE" MeanWeighted="FALSE" StdDev="FALSE" StdDevWeighted="FALSE")");
    Open(study);
    // The heading row stays open; the category that is no number has no row.
    EXPECT_EQ(Page(1), FontLine + R"(<h5>Categories:</h5>
<table cellspacing=2 cellpadding=0 border=0>
<tr>
<td nowrap align="right">
<b>Value</b></td>
<td>&nbsp;&nbsp;</td>
<td nowrap><b>Label</b></td>
<tr>
<td nowrap align="right">1</td>
<td>&nbsp;&nbsp;</td>
<td nowrap>One &amp; &lt;only> &nbsp;&quot;two&quot; lines</td>
<td>&nbsp;&nbsp;</td>
<td nowrap></td>
</tr>
<tr>
<td nowrap align="right">9</td>
<td>&nbsp;&nbsp;</td>
<td nowrap>Refused</td>
<td>&nbsp;&nbsp;</td>
<td nowrap>Missing
</td>
</tr>
</table>
</font>
)");
}

// Variable 2, {1, 1, 1, SM}, weights variables 1 and 3. The system-missing weight counts as 0, so
// the weighted valid count is 3.
TEST_F(StatisticsPageTest, OptionsAndWeightsSwitchColumnsAndRows) {
    TWriterStudy study = OneDataset(4);
    AddNumeric(study, 1, {1, 2, 3, 4}).ExtendedInfo = ExtInfo({2});
    AddNumeric(study, 2, {1, 1, 1, SM});
    AddNumeric(study, 3, {1, 2, 3, 4}).ExtendedInfo = ExtInfo({2}, R"(Weighted="FALSE" StdDevWeighted="FALSE")");
    AddNumeric(study, 4, {5, 5, 5, SM});
    Data(study).Add(Date(5, u"D")).SetValues({StudyWriter::TStoredDate::Of(2004), StudyWriter::TStoredDate::Of(2003, 12, 31),
                                              StudyWriter::TStoredDate(), StudyWriter::TStoredDate::Of(2004, 2)});
    auto& text = Data(study).Add(FixedString(6, u"F", 2));
    text.Categories = CategoriesOf({{"\xC3\xA9", "accent"}});
    text.ExtendedInfo = ExtInfo({}, R"(Frequencies="FALSE")");
    Data(study).Add(DynamicString(7, u"T")).ExtendedInfo = ExtInfo({}, R"(Frequencies="FALSE")");
    AddNumeric(study, 8, {5e9, 5e9, -3e10, 1});
    Open(study);

    // Each case lists texts the variable's page must contain and texts it must not contain.
    struct TCase {
        int ID;
        std::vector<std::string> Present, Absent;
    } cases[] = {
        // Weighted: WN column, shares of the weighted valid count; a share of 0 has no bar.
        {1,
         {"<b>WN</b>", "<b>Weighted</b>", "<td>&nbsp;33.3%</td>", "<td>0%</td>",
          "<tr><td nowrap>Valid</td><td>&nbsp;&nbsp;</td><td align=\"right\">4</td><td>&nbsp;&nbsp;</td><td align=\"right\">3</td></tr>"},
         {}},
        // Weighted off but the weighted mean on: the Weighted column with the mean only.
        {3,
         {"<b>Weighted</b>", "<tr><td nowrap>Valid</td><td>&nbsp;&nbsp;</td><td align=\"right\">4</td></tr>",
          "<td>&nbsp;&nbsp;</td><td align=\"right\">2</td>\n</tr>", "<td>&nbsp;25%</td>"},
         {"<b>WN</b>", "StdDev</td><td>&nbsp;&nbsp;</td>\n<td align=\"right\">1.291</td>\n<td>&nbsp;&nbsp;"}},
        // The Weighted option without weight variables; 100 percent and the system-missing row.
        {4,
         {"<td width=300 bgcolor=#6688aa>", "<td nowrap align=\"right\">Sysmiss</td>"},
         {"<b>WN</b>", "<b>Weighted</b>"}},
        {5,
         {"<tr><td nowrap>Min</td><td>&nbsp;&nbsp;</td><td align=\"right\">2003-12-31</td></tr>",
          "<tr><td nowrap>Max</td><td>&nbsp;&nbsp;</td><td align=\"right\">2004-02</td></tr>",
          "<td nowrap>2004-02</td>"},
         {"Mean", "StdDev"}},
        {6, {"<h5>Categories:</h5>", "<td nowrap>&#233;</td>"}, {"<h5>Frequencies:</h5>"}},
        {7, {"<h5>Summary Statistics:</h5>"}, {"<h5>Frequencies:</h5>", "<h5>Categories:</h5>"}},
        // Numbers beyond the range of an int.
        {8,
         {"<td nowrap align=\"right\">5000000000</td>",
          "<tr><td nowrap>Min</td><td>&nbsp;&nbsp;</td><td align=\"right\">-30000000000</td></tr>",
          "<td align=\"right\">-4999999999.75</td>"},
         {}},
    };
    // On a failure, the whole page is printed next to the text that was missing or unexpected.
    for (const TCase& c : cases) {
        std::string page = Page(c.ID);
        for (const std::string& text : c.Present)
            EXPECT_NE(page.find(text), std::string::npos) << "variable " << c.ID << " lacks " << text << "\n" << page;
        for (const std::string& text : c.Absent)
            EXPECT_EQ(page.find(text), std::string::npos) << "variable " << c.ID << " has " << text << "\n" << page;
    }
}

// A first space stays as it is, and each further space in a run becomes &nbsp;. CR and LF are
// dropped, and > and ' are kept. Characters above 127 become decimal references. A surrogate pair
// is joined into one code point, and a lone high surrogate becomes &#65533;.
TEST(WideToHTMLTest, EscapesMarkupAndWritesEveryCharacterAbove127AsAReference) {
    struct TCase {
        std::u16string Text;
        std::string Html;
    } cases[] = {
        {u"a  b   c", "a &nbsp;b &nbsp;&nbsp;c"},
        {u"<&\">'", "&lt;&amp;&quot;>'"},
        {u"line\r\nbreak", "linebreak"},
        {u"\u00e9\u20ac", "&#233;&#8364;"},
        {u"\U0001F600", "&#128512;"},  // a surrogate pair is one character
        {std::u16string{u'a', 0xD83D, u'b'}, "a&#65533;b"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DravonoPublisher::WideToHTML(c.Text), c.Html);
}

// 100,000 cases of 1e12 + 1, 2, 3 weighted 0.3, 0.7 and 1.1: the figures the
// page prints are the exact ones rounded (weighted mean 1000000000002.380952...,
// weighted standard deviation 0.7222..., plain 0.81650...).
TEST_F(StatisticsPageTest, SummaryShowsTheExactFiguresOfValuesFarFromZeroWithFractionalWeights) {
    // 100000 = 3 × 33333 + 1, so case i cycles through 1e12 + 1, + 2 and + 3. The first value gets
    // one extra case: 33334 cases weighted 0.3 against 33333 each weighted 0.7 and 1.1. That gives
    // a weighted valid count of 10000.2 + 59999.4 = 69999.6.
    TWriterStudy study = OneDataset(100000);
    AddNumeric(study, 1, {}).Values = [](std::uint32_t i) { return 1e12 + 1 + i % 3; };
    AddNumeric(study, 2, {}).Values = [](std::uint32_t i) { return std::array{0.3, 0.7, 1.1}[i % 3]; };
    // Variables[0] is X, the first variable added. Its weighting names variable 2, which holds the
    // fractional weights.
    Data(study).Variables[0]->ExtendedInfo = ExtInfo({2});
    Open(study);
    const std::string page = Page(1);
    const std::string cell = "<td align=\"right\">";
    EXPECT_NE(page.find("<tr><td nowrap>Valid</td><td>&nbsp;&nbsp;</td>" + cell + "100000</td>" +
                        "<td>&nbsp;&nbsp;</td>" + cell + "69999.6</td></tr>\n"),
              std::string::npos)
        << page;
    // The plain mean is 1e12 + 199999/100000 = 1000000000001.99999. Rounded to three decimals that
    // is 1000000000002, written as an integer. The weighted mean, rounded to three decimals, is
    // 1000000000002.381, which %.15g cuts to 15 significant digits: 1000000000002.38.
    EXPECT_NE(page.find(cell + "1000000000002</td>\n<td>&nbsp;&nbsp;</td>" + cell + "1000000000002.38</td>\n"),
              std::string::npos)
        << page;
    // Standard deviations below 1 are written with three significant digits: 0.81650 becomes 0.817
    // and 0.7222 becomes 0.722.
    EXPECT_NE(page.find(cell + "0.817</td>\n<td>&nbsp;&nbsp;</td>" + cell + "0.722</td>\n"), std::string::npos) << page;
}
