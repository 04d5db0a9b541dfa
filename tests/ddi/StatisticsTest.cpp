// Summary statistics and categories of the variables, with and without
// frequencies and weights, and their number texts.

#include "DdiFixture.h"

#include "ddi/sections/SumStat.h"
#include "foundation/XmlElement.h"
#include "studywriter/Kinds.h"
#include "support/HierarchyXml.h"
#include "views/statistics/BufferedStatistics.h"

namespace {

using StudyWriter::SysMissing;

// Extended information with these statistics options (the others stay on).
StudyWriter::TBlock Options(const std::string& attributes, const std::string& weighting = "") {
    // Options not named in attributes keep their default of on; the weighting text, when given,
    // goes before StatOptions inside ExtVarInf.
    return StudyWriter::XmlBlock("<ExtVarInf>" + weighting + "<StatOptions " + attributes + "/></ExtVarInf>");
}

// Turns off every summary figure but leaves Frequencies on; the trailing blank lets a caller
// append further attributes directly, as the sorting test does.
const char* const NoSummary = R"(Valid="FALSE" Min="FALSE" Max="FALSE" Mean="FALSE" StdDev="FALSE" )";
// Frequencies need the valid count switched on.
const char* const CountsOnly = R"(Min="FALSE" Max="FALSE" Mean="FALSE" StdDev="FALSE" )";

// The elements of that name inside the element, each on one line.
std::vector<std::string> All(const XML::TElement* parent, const std::string& name) {
    // Takes a pointer and gives an empty vector for null, because the loop tests parent before
    // reading its children.
    std::vector<std::string> texts;
    for (unsigned i = 0; parent && i < parent->GetElementCount(); ++i)
        if (parent->GetElement(i)->GetName().GetValue() == name)
            texts.push_back(DdiTest::Text(parent->GetElement(i)));
    return texts;
}

} // namespace

class DdiStatisticsTest : public DdiTestBase {
protected:
    // A dataset of five cases holding the variables; returns the "var" elements.
    std::vector<const XML::TElement*> Vars(const std::vector<std::shared_ptr<StudyWriter::AVariable>>& variables) {
        // The study has no variable groups, so each child of dataDscr is a var element and entry i
        // of the result belongs to variables[i]; the pointers belong to MDocument and go stale at
        // the next Build.
        StudyWriter::TStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.CaseCount = 5;
        dataset.Variables = variables;
        const XML::TElement& root = Build(study);
        std::vector<const XML::TElement*> vars;
        const XML::TElement* dataDscr = root.GetElement("dataDscr");
        for (unsigned i = 0; i < dataDscr->GetElementCount(); ++i)
            vars.push_back(dataDscr->GetElement(i));
        return vars;
    }

    static std::shared_ptr<StudyWriter::TNumericVariable> Numeric(std::uint32_t id, std::vector<double> values) {
        // The name uses the single character u'0' + id, so it reads v1 to v9 only for ids below
        // 10, which every test here keeps to.
        auto variable = std::make_shared<StudyWriter::TNumericVariable>(id, u"v" + std::u16string(1, u'0' + id));
        variable->DataType = 10;
        variable->SetValues(std::move(values));
        return variable;
    }
};

TEST(DdiStatisticText, IntegersAsSuchOthersWithThreeDecimals) {
    // Whole numbers print without decimals, even past 32 bits (3e9); others round to three
    // decimals, 2.0625 going up to 2.063, with trailing zeros dropped (2.5). At 1e16 + 2 the text
    // switches to exponent form and the 2 is lost.
    const std::pair<double, const char*> cases[] = {{12, "12"},           {12.34567, "12.346"}, {2.5, "2.5"},
                                                    {2.0625, "2.063"},    {0.123456, "0.123"},  {0.5, "0.5"},
                                                    {-7, "-7"},           {3e9, "3000000000"},  {1e16 + 2, "1e+16"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(DDI::StatisticText(value), text) << value;
}

TEST_F(DdiStatisticsTest, SummaryStatistics) {
    // With 9 declared missing, the valid values are 1, 2 and 6: vald 3, invd 2 (9 and system
    // missing), mean (1 + 2 + 6) / 3 = 3.
    auto numeric = Numeric(1, {1, 2, 6, 9, SysMissing});
    numeric->Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    numeric->Measure = 3;
    numeric->ExtendedInfo = Options(R"(Min="FALSE" Max="FALSE" StdDev="FALSE")");
    auto dynamic = std::make_shared<StudyWriter::TDynamicStringVariable>(2, u"d");
    // Only vald 2 is expected for these strings, from the two non-empty ones; no invd, min or max
    // appears for this kind although those options stay on.
    dynamic->SetValues({"a", "", "b", "", ""});
    dynamic->ExtendedInfo = Options(R"(Frequencies="FALSE" Mean="FALSE" StdDev="FALSE")");
    auto date = std::make_shared<StudyWriter::TDateVariable>(3, u"t");
    using StudyWriter::TStoredDate;
    // The expected min is 1999-05 although 1999-05-02 is present too, and max 2001 keeps its
    // year-only form; no mean or deviation is written for dates even with those options on.
    date->SetValues({TStoredDate::Of(1999, 5), TStoredDate::Of(2001), {}, TStoredDate::Of(1999, 5, 2), {}});
    date->ExtendedInfo = Options(R"(Valid="FALSE" Frequencies="FALSE")");
    // Five system-missing values: vald 0 and invd 5 are still written, while mean and deviation
    // are left out.
    auto empty = Numeric(4, {SysMissing, SysMissing, SysMissing, SysMissing, SysMissing});
    empty->Measure = 3;
    empty->ExtendedInfo = Options(R"(Min="FALSE" Max="FALSE")");

    const auto vars = Vars({numeric, dynamic, date, empty});
    EXPECT_EQ(All(vars[0], "sumStat"),
              (std::vector<std::string>{"<sumStat type=\"vald\">3</sumStat>", "<sumStat type=\"invd\">2</sumStat>",
                                        "<sumStat type=\"mean\">3</sumStat>"}));
    EXPECT_EQ(All(vars[1], "sumStat"), (std::vector<std::string>{"<sumStat type=\"vald\">2</sumStat>"}));
    EXPECT_EQ(All(vars[2], "sumStat"), (std::vector<std::string>{"<sumStat type=\"min\">1999-05</sumStat>",
                                                                 "<sumStat type=\"max\">2001</sumStat>"}));
    // Nothing valid: the counts stay, the mean and deviation have no value.
    EXPECT_EQ(All(vars[3], "sumStat"), (std::vector<std::string>{"<sumStat type=\"vald\">0</sumStat>",
                                                                 "<sumStat type=\"invd\">5</sumStat>"}));
}

TEST_F(DdiStatisticsTest, WeightedFiguresNeedWeightVariables) {
    // The expected figures count the case with a missing weight as weight 0: against values 1, 1,
    // 2, 2, missing, weighted vald is 2 + 1 + 1 = 4, weighted invd 1 from the fifth case, weighted
    // mean (2·1 + 1·1 + 1·2) / 4 = 1.25 beside the plain 1.5, and weighted frequencies 3 for value
    // 1 and 1 for value 2.
    auto weight = Numeric(1, {2, 1, 1, SysMissing, 1});
    weight->ExtendedInfo = StudyWriter::XmlBlock(R"(<ExtVarInf><Weighting UsedAsWeightCount="1"/>)"
                                                 R"(<StatOptions Valid="FALSE" Frequencies="FALSE" Min="FALSE" )"
                                                 R"(Max="FALSE" Mean="FALSE" StdDev="FALSE"/></ExtVarInf>)");
    auto weighted = Numeric(2, {1, 1, 2, 2, SysMissing});
    weighted->Measure = 1;
    weighted->Categories = StudyWriter::XmlBlock(
        R"(<Categories><Category Value="1" Label="one"/><Category Value="2" Label="two"/></Categories>)");
    // Var ID 1 names the weight variable above, shown on the var element as wgt-var V1; each
    // unweighted figure is followed by its weighted twin.
    weighted->ExtendedInfo = Options(R"(Min="FALSE" Max="FALSE" StdDev="FALSE" StdDevWeighted="FALSE")",
                                     R"(<Weighting><Vars><Var ID="1"/></Vars></Weighting>)");
    // The same without weight variables: no weighted figure at all.
    auto plain = Numeric(3, {1, 1, 2, 2, SysMissing});
    plain->Measure = 1;
    // Same values and summary options but no weighting and no frequencies, so no wgtd may appear
    // anywhere in its text.
    plain->ExtendedInfo = Options(R"(Min="FALSE" Max="FALSE" StdDev="FALSE" Frequencies="FALSE")");

    const auto vars = Vars({weight, weighted, plain});
    EXPECT_NE(DdiTest::Text(vars[1]).find(" wgt-var=\"V1\" "), std::string::npos);
    EXPECT_EQ(All(vars[1], "sumStat"),
              (std::vector<std::string>{
                  "<sumStat type=\"vald\">4</sumStat>", "<sumStat wgtd=\"wgtd\" type=\"vald\">4</sumStat>",
                  "<sumStat type=\"invd\">1</sumStat>", "<sumStat wgtd=\"wgtd\" type=\"invd\">1</sumStat>",
                  "<sumStat type=\"mean\">1.5</sumStat>", "<sumStat wgtd=\"wgtd\" type=\"mean\">1.25</sumStat>"}));
    // System missing gets a catgry of its own, marked missing with Sysmiss as value, though no
    // category defines it.
    EXPECT_EQ(All(vars[1], "catgry"),
              (std::vector<std::string>{
                  "<catgry><catValu>1</catValu><labl>one</labl><catStat type=\"freq\">2</catStat>"
                  "<catStat wgtd=\"wgtd\" type=\"freq\">3</catStat></catgry>",
                  "<catgry><catValu>2</catValu><labl>two</labl><catStat type=\"freq\">2</catStat>"
                  "<catStat wgtd=\"wgtd\" type=\"freq\">1</catStat></catgry>",
                  "<catgry missing=\"Y\"><catValu>Sysmiss</catValu><catStat type=\"freq\">1</catStat>"
                  "<catStat wgtd=\"wgtd\" type=\"freq\">1</catStat></catgry>"}));
    EXPECT_EQ(DdiTest::Text(vars[2]).find("wgtd"), std::string::npos);
}

TEST_F(DdiStatisticsTest, CategoriesWithoutFrequenciesInTheirSortedOrder) {
    // Category 2 is defined first but VALUE_ASCENDING writes 1 first, and 2, a declared missing
    // value, is marked missing Y. With frequencies off only defined categories appear: 5 and
    // system missing get none, and the string variable without categories gets no catgry at all.
    auto numeric = Numeric(1, {1, 1, 2, 5, SysMissing});
    numeric->Missing[0] = {StudyWriter::MISSING_DISCRETE, 2};
    numeric->Categories = StudyWriter::XmlBlock(R"(<Categories><Category Value="2" Label="no"><Text>T</Text>
      </Category><Category Value="1" Label="yes"/></Categories>)");
    numeric->ExtendedInfo = Options(std::string(NoSummary) + R"(Frequencies="FALSE" Sorting="VALUE_ASCENDING")");
    auto dynamic = std::make_shared<StudyWriter::TDynamicStringVariable>(2, u"d");
    dynamic->SetValues({"a", "", "b", "", ""});
    dynamic->ExtendedInfo = Options(std::string(NoSummary) + R"(Frequencies="FALSE")");
    const auto vars = Vars({numeric, dynamic});
    EXPECT_EQ(All(vars[0], "catgry"),
              (std::vector<std::string>{"<catgry><catValu>1</catValu><labl>yes</labl></catgry>",
                                        "<catgry missing=\"Y\"><catValu>2</catValu><labl>no</labl><txt>T</txt>"
                                        "</catgry>"}));
    EXPECT_TRUE(All(vars[1], "catgry").empty());
}

// In the nested form only categories appear, each with the counts of its
// value; the flat form writes every counted value.
TEST_F(DdiStatisticsTest, HierarchyNestsCategoriesWithTheirCounts) {
    // Category 2 has parent 1, so its catgry sits inside that of 1. From values 1, 2, 2, 7,
    // missing: 1 counts once, 2 twice, 3 never (freq 0); in the nested form 7 and system missing
    // appear nowhere.
    auto nested = Numeric(1, {1, 2, 2, 7, SysMissing});
    nested->Categories = StudyWriter::XmlBlock(R"(<Categories><Category Value="1" Label="one"/>
      <Category Value="2" Label="two" Parent="1"/><Category Value="3" Label="three"/></Categories>)");
    nested->ExtendedInfo = Options(CountsOnly);
    auto flat = Numeric(2, {1, 2, 2, 7, SysMissing});
    flat->Categories = StudyWriter::XmlBlock(R"(<Categories><Category Value="1" Label="one"/>
      <Category Value="2" Label="two"/></Categories>)");
    flat->ExtendedInfo = Options(CountsOnly);
    const auto vars = Vars({nested, flat});
    EXPECT_EQ(All(vars[0], "catgry"),
              (std::vector<std::string>{"<catgry><catValu>1</catValu><labl>one</labl><catStat type=\"freq\">1</catStat>"
                                        "<catgry><catValu>2</catValu><labl>two</labl><catStat type=\"freq\">2</catStat>"
                                        "</catgry></catgry>",
                                        "<catgry><catValu>3</catValu><labl>three</labl><catStat type=\"freq\">0"
                                        "</catStat></catgry>"}));
    const std::vector<std::string> flatRows = All(vars[1], "catgry");
    // The flat form writes a row for every counted value, defined or not: four rows, the third
    // being 7 without labl.
    ASSERT_EQ(flatRows.size(), 4u);
    EXPECT_EQ(flatRows[2], "<catgry><catValu>7</catValu><catStat type=\"freq\">1</catStat></catgry>");
}

namespace {

// The nested categories in short: "value=count" per catgry, its children in
// parentheses, siblings separated by blanks.
std::string Nesting(const XML::TElement& parent) {
    // Reads only the first catStat of each catgry, the unweighted frequency, and recurses into
    // nested catgry elements; category 1 holding 2 holding 3 gives 1=1(2=2(3=2)).
    std::string text;
    for (unsigned i = 0; i < parent.GetElementCount(); ++i) {
        const XML::TElement& catgry = *parent.GetElement(i);
        if (catgry.GetName().GetValue() != "catgry")
            continue;
        if (!text.empty())
            text += " ";
        text += catgry.GetElement("catValu")->GetText().GetValue();
        if (catgry.HasElement("catStat"))
            text += "=" + catgry.GetElement("catStat")->GetText().GetValue();
        const std::string children = Nesting(catgry);
        if (!children.empty())
            text += "(" + children + ")";
    }
    return text;
}

} // namespace

// A value given twice among the categories is one node of the tree, however
// the copies stand: in place of a subtree under each copy of each parent,
// which doubles with every level. The node carries the counts of its value
// and stands under the parent that a lookup of the value gives (that of its
// last occurrence), first among its siblings where it is first met.
TEST_F(DdiStatisticsTest, ACategoryGivenTwiceIsOneNodeOfTheTree) {
    const struct {
        const char* Categories;
        const char* Nested;
    } cases[] = {
        {"1 2:1 3:2 1 2:1 3:2", "1=1(2=2(3=2))"},
        {"3:2 2:1 1 3:2 2:1 1", "1=1(2=2(3=2))"},
        {"1 1 2:1 2:1 3:2 3:2", "1=1(2=2(3=2))"},
        {"1 2:1 3:1 3:1 2:1 9", "1=1(2=2 3=2) 9=0"},
        {"1 2 3:1 3:2", "1=1 2=2(3=2)"},
    };
    for (const auto& c : cases) {
        // Values 1, 2, 2, 3, 3 fix the counts 1=1, 2=2, 3=2, and 9, absent, 9=0. In the last case
        // 3 is given under 1 and then under 2, and stands under 2, the parent of its last
        // occurrence.
        auto variable = Numeric(1, {1, 2, 2, 3, 3});
        variable->Categories = StudyWriter::XmlBlock(HierarchyXml(c.Categories));
        variable->ExtendedInfo = Options(CountsOnly);
        const auto vars = Vars({variable});
        EXPECT_EQ(Nesting(*vars[0]), c.Nested) << c.Categories;
    }
}

// The reader hands its statistics cache to the export: the document shows
// the figures that the statistics pages show, and equals the one the export
// computes by itself.
TEST_F(DdiStatisticsTest, StatisticsFromTheReadersCacheEqualTheExportsOwn) {
    auto weight = Numeric(1, {2, 1, 1, SysMissing, 1});
    weight->ExtendedInfo = StudyWriter::XmlBlock(R"(<ExtVarInf><Weighting UsedAsWeightCount="1"/></ExtVarInf>)");
    auto variable = Numeric(2, {1, 1.5, 2, 2, SysMissing});
    variable->ExtendedInfo =
        StudyWriter::XmlBlock(R"(<ExtVarInf><Weighting><Vars><Var ID="1"/></Vars></Weighting></ExtVarInf>)");
    // The first build has no cache, so own is the text of the document the export computes on its
    // own.
    Vars({weight, variable});
    const std::string own = DDI::WriteCodeBook(*MDocument, Params());

    // MStudy gives up its study to a safe pointer that the parameters can hold; MStudy is empty
    // after this.
    Memory::TSafePointer<Dravono::TStudy> owner;
    owner.SetPointer(MStudy.release());
    // The cache is built on the study's progress and passed together with that same study, which
    // the second build uses.
    BufferedStatistics::TBufferedStatistics cache(owner->GetProgress());
    DDI::TParams params = Params();
    params.StatisticsCache = &cache;
    params.CachedStudy = owner;
    EXPECT_EQ(DDI::WriteCodeBook(*DDI::BuildCodeBook(*owner, "", params), params), own);
    // Keeps the comparison meaningful: the text must contain a weighted mean, which exists only
    // because variable 2 is weighted by variable 1.
    EXPECT_NE(own.find("<sumStat wgtd=\"wgtd\" type=\"mean\">"), std::string::npos) << own;
}
