/*
 * Tests the categories of a variable as loaded from a Categories element. Values are kept in
 * document order and looked up by position, by exact text or by canonical number. Parents link
 * them into a hierarchy whose levels and children can be asked for, and the element is rebuilt
 * from the list. Loading refuses missing attributes, unknown parents and cycles with an
 * EInvalidFile, while broken call preconditions fail a check caught through TCatchFailedChecks.
 * Level descriptions come from the first LevelsDesc alone.
 */
#include "study/variables/Categories.h"
#include "XmlText.h"
#include "foundation/FailedCheck.h"
#include "foundation/TypeConversion.h"
#include "study/Exceptions.h"
#include "study/variables/CategoriesImpl.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/Missing.h"
#include "support/HierarchyXml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Dravono::TCategories;
using DravonoImpl::TCategoriesImpl;

namespace {

// Writes an element as one line of XML, or (null) when the categories built none.
std::string Line(const XML::TElement* element) { return element ? XmlText::Write(*element) : "(null)"; }

// The impl gets no owner and takes over the parsed element released from its smart pointer.
std::unique_ptr<TCategories> Load(const std::string& xml) {
    return std::make_unique<TCategories>(new TCategoriesImpl(nullptr, XmlText::Parse(xml).release()));
}

// Returns the message of an EInvalidFile raised while loading, or an empty string if the load
// succeeds; other exceptions pass through, as the type-conversion case below relies on.
std::string LoadError(const std::string& xml) {
    try {
        Load(xml);
    } catch (const Dravono::EInvalidFile& error) {
        return error.what();
    }
    return "";
}

} // namespace

TEST(Categories, LoadInDocumentOrderWithLabelsTextsAndHierarchy) {
    // Category 2 names parent 1, which is listed after it, so parents are matched against the
    // whole list.
    auto categories = Load(R"(<Categories Kept="yes">
          <Category Value="2" Label="Town" Parent="1"><Text>Any<!-- split -->town</Text></Category>
          <Other>kept</Other>
          <Category Value="1" Label="Region"/>
          <Category Value="3" Parent="2"/>
          <Category Value="4" Label="Abroad"/>
        </Categories>)");
    ASSERT_EQ(categories->Count(), 4);
    EXPECT_EQ(categories->Get(0).GetValue(), "2");
    EXPECT_EQ(categories->Get(0).GetLabel().GetValue(), "Town");
    // The comment inside Text is dropped and the text on both sides joined.
    EXPECT_EQ(categories->Get(0).GetText().GetValue(), "Anytown");
    EXPECT_EQ(categories->Get(0).GetParent(), "1");
    EXPECT_EQ(categories->Get(2).GetLabel().GetValue(), "");
    EXPECT_FALSE(categories->Get(3).GetFlag());
    EXPECT_TRUE(categories->HasHierarchy());

    // Levels count from 1 at a root: 1 has no parent, 2 hangs under 1 and 3 under 2, so 3 is at
    // level 3.
    EXPECT_EQ(categories->GetLevel("1"), 1);
    EXPECT_EQ(categories->GetLevel("2"), 2);
    EXPECT_EQ(categories->GetLevel("3"), 3);
    EXPECT_EQ(categories->ChildCount("1"), 1);
    EXPECT_EQ(categories->GetChild("1", 0).GetValue(), "2");
    EXPECT_EQ(categories->ChildCount("3"), 0);
    EXPECT_EQ(categories->ChildCount("4"), 0);

    // The kept content comes first, then the categories rebuilt from their
    // values, in list order.
    const XML::TElement* built = categories->GetImpl()->GetElement();
    EXPECT_EQ(Line(built),
              "<Categories Kept=\"yes\"><Other>kept</Other>"
              "<Category Value=\"2\" Label=\"Town\" Parent=\"1\"><Text>Anytown</Text></Category>"
              "<Category Value=\"1\" Label=\"Region\"/><Category Value=\"3\" Parent=\"2\"/>"
              "<Category Value=\"4\" Label=\"Abroad\"/></Categories>");
    // A second call returns the same pointer as the first.
    EXPECT_EQ(categories->GetImpl()->GetElement(), built);
}

TEST(Categories, FoundByValueTextAndByNumberOnlyInItsCanonicalForm) {
    auto categories = Load(R"(<Categories>
          <Category Value="1"/><Category Value="2.5"/><Category Value="1.0"/><Category Value="01"/>
          <Category Value=" 7"/><Category Value="8 "/><Category Value=""/><Category Value="-3"/>
        </Categories>)");
    // Number lookup matches only text in the canonical form of that number. So 1.0 finds "1" but
    // neither "1.0" nor "01", and " 7" and "8 " are never found as 7 or 8.
    EXPECT_TRUE(categories->Contains(1.0));
    EXPECT_EQ(categories->Get(1.0).GetValue(), "1");
    EXPECT_TRUE(categories->Contains(2.5));
    EXPECT_TRUE(categories->Contains(-3.0));
    EXPECT_FALSE(categories->Contains(7.0));
    EXPECT_FALSE(categories->Contains(8.0));
    // Text lookup is exact, so "1.0" and "01" are found but "1.00" is not.
    EXPECT_TRUE(categories->Contains("1.0"));
    EXPECT_TRUE(categories->Contains("01"));
    EXPECT_FALSE(categories->Contains("1.00"));

    // Numeric when the whole text converts; leading blanks are skipped, trailing ones are not.
    EXPECT_TRUE(categories->Get(" 7").IsNumeric());
    EXPECT_EQ(categories->Get(" 7").GetNumericValue(), 7.0);
    EXPECT_FALSE(categories->Get("8 ").IsNumeric());
    // An empty value counts as numeric, with value 0.
    EXPECT_TRUE(categories->Get("").IsNumeric());
    EXPECT_EQ(categories->Get("").GetNumericValue(), 0.0);
    EXPECT_FALSE(categories->HasHierarchy());
}

TEST(Categories, SystemMissingIsNeverACategory) {
    // The system-missing value stored as text is found by that text, but number lookup never
    // matches system missing.
    std::string text = TypeConversion::DoubleToString(GetSysMissing());
    auto categories = Load("<Categories><Category Value=\"" + text + "\"/></Categories>");
    EXPECT_TRUE(categories->Contains(text));
    EXPECT_FALSE(categories->Contains(GetSysMissing()));
}

TEST(Categories, AValueGivenTwiceKeepsItsLastCategoryAtBothPositions) {
    auto categories = Load(R"(<Categories>
          <Category Value="9" Label="first"/><Category Value="1"/><Category Value="9" Label="second"/>
        </Categories>)");
    // Value 9 appears twice; Count still gives 3, and positions 0 and 2 both show the later label,
    // as does the rebuilt element.
    ASSERT_EQ(categories->Count(), 3);
    EXPECT_EQ(categories->Get(0).GetLabel().GetValue(), "second");
    EXPECT_EQ(categories->Get(2).GetLabel().GetValue(), "second");
    EXPECT_EQ(Line(categories->GetImpl()->GetElement()),
              "<Categories><Category Value=\"9\" Label=\"second\"/><Category Value=\"1\"/>"
              "<Category Value=\"9\" Label=\"second\"/></Categories>");
}

TEST(Categories, EmptyCategoriesWriteNothingEvenWithLevels) {
    auto categories = Load("<Categories>\n<LevelsDesc>\n<LevelDesc ID=\"1\" Label=\"x\"/>\n</LevelsDesc>\n</Categories>");
    EXPECT_EQ(categories->Count(), 0);
    EXPECT_FALSE(categories->HasHierarchy());
    EXPECT_FALSE(categories->Contains(""));
    EXPECT_EQ(categories->GetLevelDescriptions().GetLabel(1).GetValue(), "x");
    // With no categories nothing is built, though the level descriptions were read and still
    // answer.
    EXPECT_EQ(categories->GetImpl()->GetElement(), nullptr);

    // Made with no element, the categories start empty, with no maps at any level.
    TCategories fresh(new TCategoriesImpl(nullptr));
    EXPECT_EQ(fresh.Count(), 0);
    EXPECT_FALSE(fresh.GetLevelDescriptions().HasGeoMap(-1));
    EXPECT_EQ(fresh.GetImpl()->GetElement(), nullptr);
}

TEST(Categories, BadContentIsAnInvalidFile) {
    EXPECT_EQ(LoadError("<Categories><Category Label=\"x\"/></Categories>"),
              "'Category' element is missing attribute 'Value'.");
    // Parent 7 names no category.
    EXPECT_EQ(LoadError("<Categories><Category Value=\"1\" Parent=\"7\"/></Categories>"), "There is no value=7.");
    // A category that is its own parent is a cycle at its own value.
    EXPECT_EQ(LoadError("<Categories><Category Value=\"A\" Parent=\"A\"/></Categories>"),
              "Value='A' appeared more than once in the same branch. Cycle in the hierarchy.");
    // A and B point at each other, so the walk from A reaches A again.
    EXPECT_EQ(LoadError("<Categories><Category Value=\"R\"/><Category Value=\"A\" Parent=\"B\"/>"
                        "<Category Value=\"B\" Parent=\"A\"/></Categories>"),
              "Value='A' appeared more than once in the same branch. Cycle in the hierarchy.");
    // A cycle above a sound branch is still found.
    EXPECT_EQ(LoadError("<Categories><Category Value=\"1\" Parent=\"2\"/><Category Value=\"2\" Parent=\"3\"/>"
                        "<Category Value=\"3\" Parent=\"2\"/></Categories>"),
              "Value='2' appeared more than once in the same branch. Cycle in the hierarchy.");
}

TEST(Categories, ABrokenHierarchyIsRefusedAtTheFirstCategoryThatShowsIt) {
    struct {
        std::string spec;
        std::string message;
    } cases[] = {
        {"A:B B:A D:Z", "There is no value=Z."},
        {"C:A A:B B:A", CycleAt("A")},
        {"5:4 4:3 3:2 2:1 1:5", CycleAt("5")},
        {"X:1 1:2 2:3 3:1", CycleAt("1")},
        {"R S:R T:S U:T V:U W:V 9:W 8:9 7:8 8:7", CycleAt("8")},
        {"R S:R T:S 1:T 2:1 Q:Q", CycleAt("Q")},
    };
    // Each spec lists value:parent, or a value alone for a root, and CycleAt(v) is the expected
    // cycle message for v. The first case reports the missing Z though the A-B cycle is listed
    // first, so unknown parents are found before cycles. Otherwise the value named is the first
    // seen twice walking up from the earliest category that reaches a cycle: from C the walk runs
    // C, A, B, A, giving A. In the fifth spec 8 is given twice and its later parent 7 counts, so
    // 8, 7, 8 repeats 8.
    for (const auto& c : cases)
        EXPECT_EQ(LoadError(HierarchyXml(c.spec)), c.message) << c.spec;
}

// Levels of a chain 0 <- 1 <- ... listed from its root or from its leaf.
TEST(Categories, ALongChainLoadsWithItsLevels) {
    // A chain of 5000 categories, each the child of the one before. The level of i is i + 1
    // whichever end is listed first, so the leaf 4999 is at level 5000.
    const int n = 5000;
    for (bool fromLeaf : {false, true}) {
        std::string xml = "<Categories>";
        for (int k = 0; k < n; ++k) {
            // With fromLeaf, k = 0 gives i = 4999, so every child is listed before its parent.
            const int i = fromLeaf ? n - 1 - k : k;
            xml += "<Category Value=\"" + std::to_string(i) + "\"" +
                   (i ? " Parent=\"" + std::to_string(i - 1) + "\"" : std::string()) + "/>";
        }
        xml += "</Categories>";
        auto categories = Load(xml);
        for (int i : {0, 1, n / 2, n - 1})
            EXPECT_EQ(categories->GetLevel(std::to_string(i)), i + 1) << fromLeaf;
    }
}

TEST(Categories, BrokenPreconditionsFailTheInvariant) {
    TCatchFailedChecks checks;
    auto categories = Load("<Categories><Category Value=\"x\"/></Categories>");
    // With one category, index 1 is past the end; y names no value, x has no child 0 and its text
    // is not numeric. Each breaks a precondition and fails a check rather than throwing.
    EXPECT_NE(FailedCheckText([&] { categories->Get(1); }).find("Index(1) out of bounds."), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { categories->Get("y"); }).find("There is no value=y."), std::string::npos);
    EXPECT_NE(FailedCheckText([&] { categories->GetChild("x", 0); }).find("Index(0) out of bounds."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { categories->Get("x").GetNumericValue(); }).find("This is not a numeric category."),
              std::string::npos);
    // The impl accepts only a Categories element.
    EXPECT_NE(FailedCheckText([&] { TCategoriesImpl(nullptr, XmlText::Parse("<Category/>").release()); })
                  .find("Expected 'Categories' element, got 'Category' element."),
              std::string::npos);
}

TEST(CategoryLevelDescriptions, LabelsAndMapsByLevel) {
    auto categories = Load(R"(<Categories><Category Value="1"/>
        <LevelsDesc Note="kept">
          <LevelDesc ID="-1"><GeoMap URI="http://maps/whole" Format="shp"><Desc>Whole<!-- c -->country</Desc></GeoMap></LevelDesc>
          <LevelDesc ID="2" Label="Towns"><GeoMap URI="first"/></LevelDesc>
          <LevelDesc ID="2"><GeoMap URI="second" Format="x"/></LevelDesc>
          <Other/>
        </LevelsDesc><LevelsDesc><LevelDesc ID="5" Label="second LevelsDesc"/></LevelsDesc></Categories>)");
    const Dravono::TCategoryLevelDescriptions& levels = categories->GetLevelDescriptions();
    // Level -1 is a valid ID; its Desc drops the comment and joins the text around it.
    ASSERT_TRUE(levels.HasGeoMap(-1));
    Dravono::TGeoMap whole = levels.GetGeoMap(-1);
    EXPECT_EQ(whole.GetURI().GetValue(), "http://maps/whole");
    EXPECT_EQ(whole.GetFormat().GetValue(), "shp");
    EXPECT_EQ(whole.GetDesc().GetValue(), "Wholecountry");
    // Of the two LevelDesc for level 2 the first supplies both label and map, with no Format taken
    // from the second. Level 5 sits in the second LevelsDesc and so has no label.
    EXPECT_EQ(levels.GetLabel(2).GetValue(), "Towns");
    EXPECT_EQ(levels.GetGeoMap(2).GetURI().GetValue(), "first");
    EXPECT_EQ(levels.GetGeoMap(2).GetFormat().GetValue(), "");
    EXPECT_EQ(levels.GetGeoMap(2).GetDesc().GetValue(), "");
    EXPECT_FALSE(levels.HasGeoMap(1));
    EXPECT_EQ(levels.GetLabel(5).GetValue(), "");

    // The first LevelsDesc is written back whole, after the categories; the
    // second one stays in the kept content.
    std::string built = Line(categories->GetImpl()->GetElement());
    // The text of the second LevelsDesc is found before the first Category, and the kept Other
    // child closes the first LevelsDesc just before the element ends.
    EXPECT_LT(built.find("second LevelsDesc"), built.find("<Category "));
    EXPECT_NE(built.find("<LevelsDesc Note=\"kept\">"), std::string::npos);
    EXPECT_NE(built.find("<Other/></LevelsDesc></Categories>"), std::string::npos);
}

TEST(CategoryLevelDescriptions, BadLevelsAreRefused) {
    EXPECT_EQ(LoadError("<Categories><LevelsDesc><LevelDesc Label=\"x\"/></LevelsDesc></Categories>"),
              "'LevelDesc' element is missing attribute 'ID'.");
    EXPECT_EQ(LoadError("<Categories><LevelsDesc><LevelDesc ID=\"1\"><GeoMap/></LevelDesc></LevelsDesc></Categories>"),
              "'GeoMap' element is missing attribute 'URI'.");
    // An ID that is not a number throws the conversion's own error type, not an EInvalidFile.
    EXPECT_THROW(Load("<Categories><LevelsDesc><LevelDesc ID=\"one\"/></LevelsDesc></Categories>"),
                 TypeConversion::ETypeConversionError);

    TCatchFailedChecks checks;
    auto categories = Load("<Categories/>");
    // GetGeoMap requires a map at that level; an empty Categories has none, so the check fails.
    EXPECT_NE(FailedCheckText([&] { categories->GetLevelDescriptions().GetGeoMap(3); })
                  .find("There doesn't exist a GeoMap at level 3."),
              std::string::npos);
}
