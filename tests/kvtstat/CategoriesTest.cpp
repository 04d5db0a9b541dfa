/*
 * Tests single categories, sets of categories with a parent hierarchy, level descriptions with geo
 * maps, and the order list that keeps a set's sequence. A category is built either from a value or
 * from an XML element, which is kept as loaded until a change rebuilds it. A set keeps its
 * categories in an order: attaching or detaching a parent moves a category to the end, while
 * adding a value that is already there erases it first. Every change that would make a cycle or
 * name a missing parent is refused and leaves the set and its element unchanged. Changes notify
 * OnChanged listeners once each. Sets are saved with a dataset's variables and read back.
 */
#include "kvtstat/variables/Categories.h"
#include "Expect.h"
#include "VariablesFixture.h"
#include "foundation/TypeConversion.h"
#include "foundation/XmlParser.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/CategoriesImpl.h"
#include "kvtstat/variables/CategoryImpl.h"
#include "kvtstat/variables/CategoryOrder.h"
#include "kvtstat/variables/GeoMapImpl.h"
#include "support/HierarchyXml.h"

#include <algorithm>
#include <random>
#include <sstream>

using namespace KVTstat;

namespace {

// Throws for XML that does not parse, so a broken test string fails loudly. The root element is
// taken out of the document into the returned pointer.
std::unique_ptr<XML::TElement> ParseXml(const std::string& text) {
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    if (!document)
        throw std::runtime_error("test XML does not parse: " + text);
    return std::unique_ptr<XML::TElement>(document->ReleaseRootElement());
}

std::string Xml(const XML::TElement* element) {
    if (!element)
        return "<none>";
    std::ostringstream out;
    element->Write(out, "", true, false);
    return out.str();
}

TCategory Cat(const std::string& value, const std::string& parent = "", const std::string& label = "") {
    TCategory category(value);
    category.SetParent(parent);
    category.SetLabel(label);
    return category;
}

std::string Order(TCategories& categories) {
    std::string order;
    for (int i = 0; i < categories.Count(); ++i)
        order += (i ? "," : "") + categories.Get(i).GetValue();
    return order;
}

TCategories Load(const std::string& xml) {
    // Wraps the parsed element in a TCategoriesImpl whose first argument is null, so it runs the
    // same checks as a set read from a dataset.
    return TCategories(new TCategoriesImpl(nullptr, ParseXml(xml)));
}

// Counts CategoriesChanged calls and remembers the set each call reported.
struct TListener : TCategories::AOnChangedEvent {
    void CategoriesChanged(TCategories* categories) override {
        ++Calls;
        Last = categories;
    }
    int Calls = 0;
    TCategories* Last = nullptr;
};

} // namespace

// ---------------------------------------------------------------- category

TEST(Category, NumericTestOfValueTexts) {
    struct {
        std::string text;
        bool numeric;
        double value;
    } cases[] = {{"7", true, 7}, {"-2.5", true, -2.5}, {"abc", false, 0}, {"7 ", false, 0}, {"1e999", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TCategory category(c.text);
        EXPECT_EQ(category.IsNumeric(), c.numeric);
        if (c.numeric)
            EXPECT_EQ(category.GetNumericValue(), c.value);
        else
            EXPECT_EQ(RaisedMessage<ECategoryError>([&] { category.GetNumericValue(); }),
                      "This is not a numeric category.");
    }
}

TEST(Category, NumberConstructorKeepsTheExactNumber) {
    TCategory two(2.0, TUnicode("two"));
    // A whole double prints without a decimal point. 1/3 must come back as the identical double,
    // so its text keeps enough digits.
    EXPECT_EQ(two.GetValue(), "2");
    EXPECT_EQ(TCategory(0.5, TUnicode("")).GetValue(), "0.5");
    const double third = 1.0 / 3.0;
    EXPECT_EQ(TCategory(third, TUnicode("")).GetNumericValue(), third);
    EXPECT_EQ(RaisedMessage<ECategoryError>([] { TCategory(SysMiss(), TUnicode("")); }), "Value can not be SYSMISS.");
    EXPECT_EQ(RaisedMessage<ECategoryError>([] { TCategory{std::string()}; }), "Value can not be empty.");
}

TEST(Category, LabelLengthIsCountedInUtf16Units) {
    TCategory category("1");
    category.SetLabel(TUnicode(std::string(255, 'x')));
    // 255 characters is the limit. The refused 256-character label leaves the old label in place.
    EXPECT_EQ(RaisedMessage<ECategoryError>([&] { category.SetLabel(TUnicode(std::string(256, 'y'))); }),
              "Label longer than 255 characters.");
    EXPECT_EQ(category.GetLabel().GetValue(), std::string(255, 'x'));
}

TEST(Category, ElementIsKeptUntilAChange) {
    auto element = ParseXml("<Category Value=\"1\" Extra=\"e\" Label=\"one\"><Text>long</Text><More/></Category>");
    const std::string original = Xml(element.get());
    TCategory category(new TCategoryImpl(std::move(element)));
    EXPECT_EQ(category.GetLabel().GetValue(), "one");
    EXPECT_EQ(category.GetText().GetValue(), "long");
    // The flag is not written into the element, so the loaded element with its unknown Extra
    // attribute and More child stays as read.
    category.SetFlag(true);
    EXPECT_EQ(Xml(category.GetImpl().GetElement()), original);

    TCategory copy(category);
    EXPECT_TRUE(copy == category);
    EXPECT_TRUE(copy.GetFlag());
    // A copy rebuilds its element from the known fields only, dropping Extra and More but keeping
    // the flag.
    EXPECT_EQ(Xml(copy.GetImpl().GetElement()), "<Category Value=\"1\" Label=\"one\"><Text>long</Text></Category>");

    category.SetText(TUnicode(""));
    category.SetParent("0");
    // After a real change, the element is rebuilt: the emptied text loses its Text child and the
    // parent becomes an attribute.
    EXPECT_EQ(Xml(category.GetImpl().GetElement()), "<Category Value=\"1\" Label=\"one\" Parent=\"0\"/>");
}

TEST(Category, ElementRefusals) {
    struct {
        std::string xml;
        std::string message;
    } cases[] = {{"<Other Value=\"1\"/>", "Expected 'Category' element, got 'Other' element."},
                 {"<Category Label=\"x\"/>", "'Category' element is missing attribute 'Value'."}};
    for (const auto& c : cases)
        EXPECT_EQ(RaisedMessage<ECategoryError>([&] { TCategoryImpl impl(ParseXml(c.xml)); }), c.message);
    // A file may give an empty value, although the value constructor refuses one.
    EXPECT_EQ(RaisedMessage<ECategoryError>([] { TCategoryImpl impl(nullptr); }), "Element==NULL");
    // An empty value is accepted from a file.
    TCategory empty(new TCategoryImpl(ParseXml("<Category Value=\"\"/>")));
    EXPECT_EQ(empty.GetValue(), "");
}

TEST(Category, EqualityIgnoresTheMark) {
    TCategory a = Cat("1", "", "x");
    TCategory b = Cat("1", "", "x");
    b.SetFlag(true);
    // Equality ignores the flag but compares the parent.
    EXPECT_TRUE(a == b);
    b.SetParent("2");
    EXPECT_TRUE(a != b);
}

// ---------------------------------------------------------------- categories

TEST(Categories, NewSetIsEmptyAndBuildsNoElement) {
    TCategories categories;
    EXPECT_EQ(categories.Count(), 0);
    EXPECT_EQ(categories.GetImpl().GetElement(), nullptr);
    // Before any category exists there is no element. Setting a level label alone does not create
    // one either.
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { categories.Get(0); }), "Index(0) out of bounds.");
    categories.GetLevelDescriptions().SetLabel(1, TUnicode("Region"));
    EXPECT_EQ(categories.GetImpl().GetElement(), nullptr);
}

TEST(Categories, AttachingAndDetachingMovesToTheEnd) {
    TCategories categories;
    categories.Add(Cat("A"));
    categories.Add(Cat("B", "A"));
    categories.Add(Cat("C"));
    EXPECT_EQ(Order(categories), "A,B,C");
    // Giving A the parent C moves A to the end, and Replace returns A's new index, 2. B stays a
    // child of A.
    EXPECT_EQ(categories.Replace("A", Cat("A", "C")), 2);
    EXPECT_EQ(Order(categories), "B,C,A");
    EXPECT_EQ(categories.Get("B").GetParent(), "A");
}

TEST(Categories, AddingAPresentValueReplacesIt) {
    TCategories categories;
    TListener listener;
    categories.OnChanged.AddEvent(&listener);
    categories.Add(Cat("A"));
    categories.Add(Cat("B", "A"));
    categories.Add(Cat("C"));
    listener.Calls = 0;
    // Adding A again erases the old A, so its child B becomes top-level and moves to the end, and
    // then the new A is appended. The result is C,B,A, with one change event for the whole step.
    categories.Add(Cat("A", "", "new"));
    EXPECT_EQ(listener.Calls, 1);
    EXPECT_EQ(listener.Last, &categories);
    EXPECT_EQ(Order(categories), "C,B,A");
    EXPECT_EQ(categories.Get("B").GetParent(), "");
    EXPECT_EQ(categories.Get("A").GetLabel().GetValue(), "new");
}

TEST(Categories, ReplaceRenamesAndCarriesTheChildren) {
    TCategories categories;
    categories.Add(Cat("R"));
    categories.Add(Cat("B", "R"));
    categories.Add(Cat("X", "B"));
    categories.Add(Cat("Y", "B"));
    EXPECT_EQ(Order(categories), "R,B,X,Y");
    // A rename with an unchanged parent keeps its position and returns 1. The children X and Y
    // follow it to the new name D.
    EXPECT_EQ(categories.Replace("B", Cat("D", "R")), 1);
    EXPECT_EQ(Order(categories), "R,D,X,Y");
    EXPECT_FALSE(categories.Contains("B"));
    EXPECT_EQ(categories.Get("X").GetParent(), "D");
    EXPECT_EQ(categories.Get("Y").GetParent(), "D");
    // The hierarchy follows the new name: detaching D from R moves it last.
    categories.Replace("D", Cat("D"));
    EXPECT_EQ(Order(categories), "R,X,Y,D");
    // Renaming to a value that another category already has is refused.
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { categories.Replace("X", Cat("R")); }),
              "A category with value='R' already exist.");
}

TEST(Categories, EqualReplaceCopiesOnlyTheMark) {
    TCategories categories;
    TListener listener;
    categories.OnChanged.AddEvent(&listener);
    categories.Add(Cat("A"));
    categories.Add(Cat("B"));
    listener.Calls = 0;
    TCategory same = Cat("A");
    same.SetFlag(true);
    // An equal category only copies the flag: Replace returns the index 0 and fires no event.
    EXPECT_EQ(categories.Replace("A", same), 0);
    EXPECT_EQ(listener.Calls, 0);
    EXPECT_TRUE(categories.Get("A").GetFlag());
}

TEST(Categories, RefusedHierarchiesChangeNothing) {
    TCategories categories;
    categories.Add(Cat("A"));
    categories.Add(Cat("B", "A"));
    categories.Add(Cat("C", "B"));
    const std::string before = Xml(categories.GetImpl().GetElement());
    TListener listener;
    categories.OnChanged.AddEvent(&listener);
    struct {
        std::string old;
        TCategory category;
        std::string message;
    } cases[] = {
        {"A", Cat("A", "C"), "Value='A' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"A", Cat("A", "A"), "Value='A' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"A", Cat("Z", "B"), "Value='Z' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"B", Cat("N", "B"), "Value='N' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"C", Cat("C", "Q"), "There is no value=Q."},
        {"Q", Cat("Q"), "There is no value=Q."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old + " -> " + c.category.GetValue() + "/" + c.category.GetParent());
        EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { categories.Replace(c.old, c.category); }), c.message);
        EXPECT_EQ(Xml(categories.GetImpl().GetElement()), before);
    }
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { categories.Add(Cat("D", "Q")); }), "There is no value=Q.");
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { categories.Add(Cat("D", "D")); }),
              "Value='D' appeared more than once in the same branch. Cycle in the hierarchy.");
    // None of the refused changes altered the element or fired an event.
    EXPECT_EQ(Xml(categories.GetImpl().GetElement()), before);
    EXPECT_EQ(listener.Calls, 0);
    // Re-adding A under its own grandchild is no cycle: adding erases A, whose children become top-level.
    categories.Add(Cat("A", "C"));
    // Erasing A makes B top-level and moves it behind C. C keeps its parent B, so A under C makes
    // no loop: C,B,A.
    EXPECT_EQ(Order(categories), "C,B,A");
    EXPECT_EQ(categories.Get("B").GetParent(), "");
}

TEST(Categories, LookupsByNumberCompareTexts) {
    TCategories categories;
    categories.Add(Cat("2"));
    categories.Add(Cat("2.0"));
    categories.Add(Cat("03"));
    // Lookups by number compare with the number's text, so 2.0 matches only "2", and neither "2.0"
    // nor "03" counts as 2 or 3. SysMiss matches nothing.
    EXPECT_TRUE(categories.Contains(2.0));
    EXPECT_EQ(&categories.Get(2.0), &categories.Get("2"));
    EXPECT_FALSE(categories.Contains(3.0));
    EXPECT_FALSE(categories.Contains(SysMiss()));
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { categories.Get(3.0); }), "There is no value=3.");
}

TEST(Categories, LoadingKeepsUnknownContentAndOrder) {
    const std::string xml = "<Categories Kind=\"k\"><Note>n</Note><Category Value=\"1\" Label=\"one\" X=\"x\"/>"
                            "<Category Value=\"2\" Parent=\"1\"/><LevelsDesc><LevelDesc ID=\"1\" Label=\"top\"/>"
                            "</LevelsDesc><LevelsDesc><LevelDesc ID=\"9\"/></LevelsDesc></Categories>";
    TCategories categories = Load(xml);
    EXPECT_EQ(Order(categories), "1,2");
    EXPECT_EQ(categories.Get("1").GetLabel().GetValue(), "one");
    // Unknown content, including the second LevelsDesc, is written first. The categories follow,
    // and the first LevelsDesc, which holds the level descriptions, comes last.
    EXPECT_EQ(Xml(categories.GetImpl().GetElement()),
              "<Categories Kind=\"k\"><Note>n</Note><LevelsDesc><LevelDesc ID=\"9\"/></LevelsDesc>"
              "<Category Value=\"1\" Label=\"one\" X=\"x\"/><Category Value=\"2\" Parent=\"1\"/>"
              "<LevelsDesc><LevelDesc ID=\"1\" Label=\"top\"/></LevelsDesc></Categories>");
}

TEST(Categories, LoadingDuplicatesAndBrokenHierarchies) {
    TCategories twice = Load("<Categories><Category Value=\"1\" Label=\"a\"/><Category Value=\"1\" Label=\"b\"/>"
                             "</Categories>");
    // A value that appears twice is kept twice, and both positions report the later label "b".
    EXPECT_EQ(twice.Count(), 2);
    EXPECT_EQ(twice.Get(0).GetLabel().GetValue(), "b");
    EXPECT_EQ(twice.Get(1).GetLabel().GetValue(), "b");

    struct {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<Categories><Category Value=\"1\" Parent=\"9\"/></Categories>", "There is no value=9."},
        {"<Categories><Category Value=\"1\" Parent=\"2\"/><Category Value=\"2\" Parent=\"1\"/></Categories>",
         "Value='1' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"<Categories><Category Value=\"1\" Parent=\"1\"/></Categories>",
         "Value='1' appeared more than once in the same branch. Cycle in the hierarchy."},
        {"<Other/>", "Expected 'Other' element, got 'Other' element."},
    };
    // The Other case gets its expected message here.
    cases[3].message = "Expected 'Categories' element, got 'Other' element.";
    for (const auto& c : cases)
        EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { Load(c.xml); }), c.message) << c.xml;
}

// Values and parents in the set's order: "A B:A ...".
std::string Hierarchy(TCategories& categories) {
    std::string text;
    for (int i = 0; i < categories.Count(); ++i) {
        const TCategory& category = categories.Get(i);
        text += (i ? " " : "") + category.GetValue() + (category.GetParent().empty() ? "" : ":" + category.GetParent());
    }
    return text;
}

// The cases show two rules. A missing parent is reported even when a cycle comes earlier in the
// list. A cycle is reported at the first listed category on the loop itself, not at one that only
// leads into it: "1:2 2:3 3:2" names 2, not 1.
TEST(Categories, LoadingRefusesABrokenHierarchyAtTheFirstCategoryThatShowsIt) {
    struct {
        std::string spec;
        std::string message;
    } cases[] = {
        {"1:9", "There is no value=9."},     {"A:B B:A D:Z", "There is no value=Z."},
        {"R A:B B:A", CycleAt("A")},         {"1:2 2:3 3:2", CycleAt("2")},
        {"R X:R Y:X A:B B:A", CycleAt("A")}, {"C:A A:B B:A", CycleAt("A")},
        {"R X:R Q:Q", CycleAt("Q")},         {"5:4 4:3 3:2 2:1 1:5", CycleAt("5")},
        {"X:1 1:2 2:3 3:1", CycleAt("1")},   {"R S:R T:S U:T V:U W:V 9:W 8:9 7:8 8:7", CycleAt("8")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { Load(HierarchyXml(c.spec)); }), c.message) << c.spec;
}

// One step on a set: Add (old empty) or Replace of old, by a category with
// value and parent; the message it raises, empty when it succeeds.
struct THierarchyStep {
    std::string old, value, parent, message;
};

// An empty old means Add, otherwise Replace. An empty message means the step must succeed,
// otherwise it must raise that message.
void RunSteps(TCategories& categories, const std::vector<THierarchyStep>& steps) {
    for (const THierarchyStep& step : steps) {
        SCOPED_TRACE(step.old + " -> " + step.value + ":" + step.parent);
        const auto change = [&] {
            if (step.old.empty())
                categories.Add(Cat(step.value, step.parent));
            else
                categories.Replace(step.old, Cat(step.value, step.parent));
        };
        if (step.message.empty())
            change();
        else
            EXPECT_EQ(RaisedMessage<ECategoriesError>(change), step.message);
    }
}

TEST(Categories, ChangesRefuseCyclesAndMissingParentsAtTheSameCategory) {
    TCategories categories;
    RunSteps(categories, {{"", "A", "", ""},
                          {"", "B", "", ""},
                          {"", "C", "", ""},
                          {"", "D", "", ""},
                          {"", "E", "", ""},
                          {"", "F", "", ""},
                          // A chain A <- B <- C <- D <- E <- F, its links made in no order.
                          {"E", "E", "D", ""},
                          {"B", "B", "A", ""},
                          {"D", "D", "C", ""},
                          {"F", "F", "E", ""},
                          {"C", "C", "B", ""},
                          {"A", "A", "F", CycleAt("A")},
                          {"C", "C", "E", CycleAt("C")},
                          {"A", "A", "A", CycleAt("A")},
                          {"A", "A2", "F", CycleAt("A2")},
                          {"D", "Z", "C", ""},
                          {"Z", "Z", "", ""},
                          {"Z", "Z", "F", CycleAt("Z")},
                          {"A", "A", "F", ""},
                          {"Z", "Z", "C", CycleAt("Z")},
                          {"", "E", "C", ""},
                          {"F", "F", "E", CycleAt("F")},
                          {"Z", "Z", "E", ""},
                          {"", "G", "G", CycleAt("G")},
                          {"", "H", "Q", "There is no value=Q."},
                          {"Q", "Q", "", "There is no value=Q."},
                          {"E", "E", "Missing", "There is no value=Missing."},
                          {"C", "Y", "C", CycleAt("Y")}});
    // After the refusals, the set ends as F at the top, with A under F, B under A, C under B, E
    // under C and Z under E, in this order.
    EXPECT_EQ(Hierarchy(categories), "B:A C:B A:F F E:C Z:E");

    // A copy and a loaded set check their own hierarchy.
    TCategories copy(categories);
    // The copy starts with F as the only root. Every parent of Z leads back to F, so F under Z is
    // a cycle.
    RunSteps(copy, {{"F", "F", "Z", CycleAt("F")},
                    {"B", "B", "", ""},
                    {"B", "B", "Z", CycleAt("B")},
                    {"B", "B", "F", ""},
                    {"F", "F", "C", CycleAt("F")}});
    EXPECT_EQ(Hierarchy(copy), "C:B A:F F E:C Z:E B:F");
    TCategories loaded = Load(HierarchyXml("1 2:1 3:2 4:3 5"));
    // 1 under 4 loops through 2 and 3. Moving 5 under 4 is fine and keeps 5 last. After that, 1
    // under 5 loops through the whole chain.
    RunSteps(loaded, {{"1", "1", "4", CycleAt("1")}, {"5", "5", "4", ""}, {"1", "1", "5", CycleAt("1")}});
    EXPECT_EQ(Hierarchy(loaded), "1 2:1 3:2 4:3 5:4");
}

// A chain of 100,000 categories, each the parent of the next, built as the
// export copies one (every category first, then each given its parent) with
// the links made root first or in an order that joins long pieces, then
// stored, loaded and closed into a cycle.
TEST(Categories, AChainOfAHundredThousandIsBuiltLoadedAndRefusedClosed) {
    const int n = 100000;
    const auto name = [](int k) { return std::to_string(k); };
    for (bool evensFirst : {false, true}) {
        SCOPED_TRACE(evensFirst);
        TCategories chain;
        for (int k = 1; k <= n; ++k)
            chain.Add(Cat(name(k)));
        std::vector<int> linked;
        // The first pass links 2 to n in order. The evens-first pass links the even numbers and
        // then the odd ones, and each odd link joins two finished pieces.
        for (int k = 2; k <= n; ++k)
            if (!evensFirst || k % 2 == 0)
                linked.push_back(k);
        if (evensFirst)
            for (int k = 3; k <= n; k += 2)
                linked.push_back(k);
        for (int k : linked)
            chain.Replace(name(k), Cat(name(k), name(k - 1)));
        ASSERT_EQ(chain.Count(), n);
        EXPECT_EQ(chain.Get(0).GetValue(), "1");
        // Each link moves its category to the end, so the last one linked ends last, while the
        // never-linked "1" stays first.
        EXPECT_EQ(chain.Get(n - 1).GetValue(), name(linked.back()));
        EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { chain.Replace("1", Cat("1", name(n))); }), CycleAt("1"));
        EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { chain.Replace("2", Cat("2", name(n / 2))); }), CycleAt("2"));

        TCategories loaded = Load(Xml(chain.GetImpl().GetElement()));
        ASSERT_EQ(loaded.Count(), n);
        EXPECT_EQ(loaded.Get(name(n)).GetParent(), name(n - 1));
        EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { loaded.Replace("1", Cat("1", name(n))); }), CycleAt("1"));
        // Detaching n / 2 cuts the chain, so n no longer descends from 1 and the closing link is
        // accepted.
        loaded.Replace(name(n / 2), Cat(name(n / 2)));
        loaded.Replace("1", Cat("1", name(n)));
        EXPECT_EQ(loaded.Get("1").GetParent(), name(n));
    }
    std::string closed = "<Categories>";
    for (int k = 1; k <= n; ++k)
        closed += "<Category Value=\"" + name(k) + "\" Parent=\"" + name(k > 1 ? k - 1 : n) + "\"/>";
    // A ring in which category 1's parent is n is refused at 1, its first member.
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { Load(closed + "</Categories>"); }), CycleAt("1"));
}

TEST(Categories, LongParentChainIsCheckedWithoutRecursion) {
    std::string xml = "<Categories>";
    const int depth = 20000;
    for (int i = 0; i < depth; ++i)
        xml += "<Category Value=\"" + std::to_string(i) + "\" Parent=\"" + std::to_string((i + 1) % depth) + "\"/>";
    xml += "</Categories>";
    EXPECT_EQ(RaisedMessage<ECategoriesError>([&] { Load(xml); }),
              "Value='0' appeared more than once in the same branch. Cycle in the hierarchy.");
}

TEST(Categories, CopiesAreIndependent) {
    TCategories source;
    TListener listener;
    source.OnChanged.AddEvent(&listener);
    source.Add(Cat("1", "", "one"));
    source.GetLevelDescriptions().SetLabel(1, TUnicode("top"));
    listener.Calls = 0;

    TCategories copy(source);
    copy.Add(Cat("2"));
    copy.GetLevelDescriptions().SetLabel(1, TUnicode("changed"));
    // The copy starts as its own set: changing it neither notifies the source's listener nor
    // changes the source.
    EXPECT_EQ(listener.Calls, 0);
    EXPECT_EQ(source.Count(), 1);

    source = copy;
    // Assignment replaces the source's content in one event. Afterwards the two sets are separate
    // again.
    EXPECT_EQ(listener.Calls, 1);
    EXPECT_EQ(Xml(source.GetImpl().GetElement()), Xml(copy.GetImpl().GetElement()));
    copy.GetLevelDescriptions().SetLabel(1, TUnicode("again"));
    EXPECT_NE(Xml(source.GetImpl().GetElement()), Xml(copy.GetImpl().GetElement()));
}

// ---------------------------------------------------------------- level descriptions and maps

TEST(LevelDescriptions, LabelsAndMapsEditTheLevelElements) {
    TCategories categories;
    categories.Add(Cat("1"));
    TListener listener;
    categories.OnChanged.AddEvent(&listener);
    TCategoryLevelDescriptions& levels = categories.GetLevelDescriptions();
    levels.SetLabel(2, TUnicode("second"));
    levels.SetLabel(2, TUnicode("second"));
    levels.SetLabel(1, TUnicode("first"));
    // Setting the same label twice counts as one change, so three calls make two events.
    EXPECT_EQ(listener.Calls, 2);
    TGeoMap map(TUnicode("http://maps/a"));
    map.SetFormat(TUnicode(""));
    map.SetDesc(TUnicode("d"));
    levels.SetGeoMap(-1, map);
    map.SetFormat(TUnicode("svg"));
    map.SetDesc(TUnicode(""));
    levels.SetGeoMap(-1, map);
    levels.SetGeoMap(1, map);
    levels.SetLabel(2, TUnicode(""));
    levels.SetLabel(1, TUnicode(""));
    // Each geo-map call and each label clearing is a change, which gives 7. Level 2, left without
    // a label or map, disappears. Level 1 keeps only its map. The empty Desc and Format are not
    // written.
    EXPECT_EQ(listener.Calls, 7);
    EXPECT_EQ(Xml(categories.GetLevelDescriptions().GetImpl().GetElement()),
              "<LevelsDesc><LevelDesc ID=\"1\"><GeoMap URI=\"http://maps/a\" Format=\"svg\"/></LevelDesc>"
              "<LevelDesc ID=\"-1\"><GeoMap URI=\"http://maps/a\" Format=\"svg\"/></LevelDesc></LevelsDesc>");
}

TEST(LevelDescriptions, ReadingRefusals) {
    EXPECT_EQ(RaisedMessage<ECategoriesError>(
                  [] { Load("<Categories><LevelsDesc><LevelDesc Label=\"x\"/></LevelsDesc></Categories>"); }),
              "'LevelDesc' element is missing attribute 'ID'.");
    // A non-numeric ID fails in the number conversion rather than with a categories error.
    EXPECT_THROW(Load("<Categories><LevelsDesc><LevelDesc ID=\"one\"/></LevelsDesc></Categories>"),
                 TypeConversion::ETypeConversionError);
    EXPECT_EQ(RaisedMessage<EGeoMapError>([] {
                  Load("<Categories><LevelsDesc><LevelDesc ID=\"1\"><GeoMap/></LevelDesc></LevelsDesc></Categories>");
              }),
              "'GeoMap' element is missing attribute 'URI'.");
    EXPECT_EQ(RaisedMessage<EGeoMapError>([] { TGeoMap map{TUnicode("")}; }), "URI can not be empty.");
}

// ---------------------------------------------------------------- stored with a dataset

TEST(Categories, SavedWithTheDatasetAndReadBack) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "labels.KVTstat", 2, {IntVar("n", 1, 9), FixedVar("s", 4), IntVar("m", 0, 1)});
    const std::string loaded = "<Categories Own=\"1\"><Category Value=\"1\" Label=\"one\" Keep=\"k\"><Text>t</Text>"
                               "</Category><Category Value=\"2\" Parent=\"1\"/></Categories>";
    std::string numericXml;
    {
        TDataset dataset(path, false);
        TCategories& numeric = dataset.GetNumericVariable(0)->GetCategories();
        numeric = Load(loaded);
        // The number 3.0 is stored as the value "3".
        numeric.Add(TCategory(3.0, TUnicode("three")));
        TGeoMap map(TUnicode("file:world"));
        map.SetDesc(TUnicode("World"));
        dataset.GetNumericVariable(0)->SetGeoMap(map);
        // The XML is captured after SetGeoMap and must come back identical after saving and
        // reopening, including the unknown Own, Keep and Text.
        numericXml = Xml(numeric.GetImpl().GetElement());
        dataset.GetFixedStringVariable(1)->GetCategories().Add(Cat("ab", "", "AB"));
        ASSERT_TRUE(dataset.Save());
    }
    {
        TDataset dataset(path, true);
        EXPECT_EQ(Xml(dataset.GetNumericVariable(0)->GetCategories().GetImpl().GetElement()), numericXml);
        EXPECT_EQ(dataset.GetFixedStringVariable(1)->GetCategories().Get("ab").GetLabel().GetValue(), "AB");
        EXPECT_EQ(dataset.GetNumericVariable(2)->GetCategories().Count(), 0);
    }
    {
        // Emptying the categories deletes their block.
        TDataset dataset(path, false);
        dataset.GetFixedStringVariable(1)->GetCategories() = TCategories();
        ASSERT_TRUE(dataset.Save());
    }
    TDataset dataset(path, true);
    EXPECT_EQ(dataset.GetFixedStringVariable(1)->GetCategories().Count(), 0);
    // The 4-byte field at offset 92 of the second variable's record reads 0 once its categories
    // are emptied.
    EXPECT_EQ(GetLE(StoredRecord(path, 1), 92, 4), 0u);
}

// ---------------------------------------------------------------- order

// The order against a plain vector doing the same: many values at several
// positions, holes compacted away on the way.
TEST(CategoryOrder, AgreesWithAPlainListThroughEveryChange) {
    // The seed is fixed, so every run takes the same 20000 steps. Values from 0 to 39 repeat
    // often, so duplicates are tested.
    std::mt19937 random(69);
    std::vector<std::string> plain;
    TCategoryOrder order;
    const auto value = [&] { return std::to_string(random() % 40); };
    std::vector<std::string> start;
    for (int i = 0; i < 60; ++i)
        start.push_back(value());
    order.Assign(start);
    plain = start;
    for (int step = 0; step < 20000; ++step) {
        const std::string v = value();
        switch (random() % 5) {
        case 0:
            order.Append(v);
            plain.push_back(v);
            break;
        case 1: {
            // The plain model of MoveToEnd removes only the first copy and appends, even when v
            // was absent.
            order.MoveToEnd(v);
            auto it = std::find(plain.begin(), plain.end(), v);
            if (it != plain.end())
                plain.erase(it);
            plain.push_back(v);
            break;
        }
        case 2:
            order.RemoveAll(v);
            plain.erase(std::remove(plain.begin(), plain.end(), v), plain.end());
            break;
        case 3: {
            const std::string to = value();
            order.RenameAll(v, to);
            std::replace(plain.begin(), plain.end(), v, to);
            break;
        }
        // Case 4 changes nothing but still runs the checks below.
        default: break;
        }
        ASSERT_EQ(order.Count(), static_cast<int>(plain.size())) << step;
        auto it = std::find(plain.begin(), plain.end(), v);
        // IndexOf must give the first position, or -1 when absent.
        ASSERT_EQ(order.IndexOf(v), it == plain.end() ? -1 : static_cast<int>(it - plain.begin())) << step;
        if (!plain.empty()) {
            const std::size_t at = random() % plain.size();
            ASSERT_EQ(order.At(static_cast<int>(at)), plain[at]) << step;
        }
    }
    EXPECT_EQ(order.Values(), plain);
}
