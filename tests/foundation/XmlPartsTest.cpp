/*
 * Tests the XmlParts helpers that work on TElement trees: which content counts as worth keeping,
 * storing a value only when it changes, moving children out of a parent and copies into it, and
 * TRecordList, which reads child elements into structs through a table of attribute names and
 * member pointers. Each test builds elements in memory and compares their compact one-line
 * serialization. The record-list test runs the full sequence of Read, Add, GetElement and
 * CopyFrom, because the list caches the element it builds.
 */
#include "foundation/XmlParts.h"
#include "foundation/XmlWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace XML;

// Compact layout (no indent, noIndent true, no line breaks) puts no whitespace between tags, so
// expected strings compare exactly.
std::string OneLine(const TElement& element) {
    std::ostringstream text;
    element.Write(text, "", true, false);
    return text.str();
}

// One table row: a label printed on failure, a callback that fills a fresh element, and the result
// HasKeptContent must give.
struct TContentCase {
    const char* Name;
    std::function<void(TElement&)> Fill;
    bool Content;
};

TEST(XmlParts, KeptContentSkipsOnlyCharacterDataWithoutText) {
    // Only character data without visible text counts as empty. An empty comment, an empty
    // attribute value or an empty processing instruction still count as content.
    const TContentCase cases[] = {
        {"nothing", [](TElement&) {}, false},
        {"whitespace between tags", [](TElement& e) { e.AddContent(new TCharData(TUnicode("  \n "))); }, false},
        {"empty CDATA section", [](TElement& e) { e.AddContent(new TCdataSection(TUnicode(""))); }, false},
        {"text", [](TElement& e) { e.SetText(TUnicode("t")); }, true},
        {"CDATA text", [](TElement& e) { e.AddContent(new TCdataSection(TUnicode("a\nb"))); }, true},
        {"attribute", [](TElement& e) { e.AddAttribute(TName("a"), TAttributeValue("")); }, true},
        {"comment", [](TElement& e) { e.AddContent(new TComment(TUnicode(""))); }, true},
        {"processing instruction",
         [](TElement& e) { e.AddContent(new TProcessingInstruction(TPITarget("p"), TPIData(""))); }, true},
        {"child", [](TElement& e) { e.AddElement(TName("C")); }, true},
    };
    for (const auto& c : cases) {
        // A fresh element for each row keeps one row's content out of the next.
        TElement element(TName("E"));
        c.Fill(element);
        EXPECT_EQ(XmlParts::HasKeptContent(element), c.Content) << c.Name;
    }
}

TEST(XmlParts, StoreIfDiffersComparesTextsByteForByte) {
    TUnicode text("a");
    // The return value tells whether the target changed. An equal value leaves it alone, while a
    // value differing only in case is stored. The same call works for TUnicode and int.
    EXPECT_FALSE(XmlParts::StoreIfDiffers(text, TUnicode("a")));
    EXPECT_TRUE(XmlParts::StoreIfDiffers(text, TUnicode("A")));
    EXPECT_EQ(text.GetValue(), "A");
    int number = 1;
    EXPECT_FALSE(XmlParts::StoreIfDiffers(number, 1));
    EXPECT_TRUE(XmlParts::StoreIfDiffers(number, 2));
    EXPECT_EQ(number, 2);
}

TEST(XmlParts, ChildrenMoveOutAndCopiesGoIn) {
    TElement parent(TName("P"));
    parent.AddElement(TName("W"))->AddElement(TName("I"), TUnicode("x"));
    parent.AddElement(TName("C"), TUnicode("c"));
    // A name with no matching child gives nullptr and leaves the parent unchanged.
    EXPECT_EQ(XmlParts::DetachChild(parent, "Missing"), nullptr);
    std::unique_ptr<TElement> inner = XmlParts::DetachWrapped(parent, "W", "I");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(OneLine(*inner), "<I>x</I>");
    EXPECT_EQ(OneLine(parent), "<P><C>c</C></P>");
    std::unique_ptr<TElement> child = XmlParts::DetachChild(parent, "C");
    // A copy of child goes into a new W element, and child itself stays intact, as the last check
    // shows.
    XmlParts::AppendWrappedCopy(parent, "W", child.get());
    // A null source appends nothing.
    XmlParts::AppendCopy(parent, nullptr);
    XmlParts::AppendCopy(parent, *inner);
    EXPECT_EQ(OneLine(parent), "<P><W><C>c</C></W><I>x</I></P>");
    EXPECT_EQ(OneLine(*child), "<C>c</C>");
}

struct TPerson {
    TUnicode Name;
    TUnicode Role;
};
constexpr XmlParts::TRecordField<TPerson> PersonFields[] = {{"Name", &TPerson::Name}, {"Role", &TPerson::Role}};

TEST(XmlParts, RecordListKeepsItemElementsAndCachesItsElement) {
    TElement read(TName("People"));
    read.AddAttribute(TName("dropped"), TAttributeValue("1"));
    TElement* odd = read.AddElement(TName("Other"));
    odd->AddAttribute(TName("Role"), TAttributeValue("r"));
    odd->AddAttribute(TName("Extra"), TAttributeValue("kept"));
    XmlParts::TRecordList<TPerson> list("People", "Person", PersonFields);
    EXPECT_FALSE(list.HasContent());
    EXPECT_EQ(list.GetElement(), nullptr);
    // Read takes every child element out of the source, leaving it with none. The Other element is
    // kept as an item even though its name is not Person: its Role fills the field and Extra is
    // kept for writing. The People attribute is not carried over.
    list.Read(read);
    EXPECT_EQ(read.GetElementCount(), 0u);
    list.Add({TUnicode("n"), TUnicode("")});
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items()[0].Values.Role.GetValue(), "r");
    EXPECT_TRUE(list.Items()[0].Values.Name.IsEmpty());
    TElement* built = list.GetElement();
    ASSERT_NE(built, nullptr);
    // Items keep their element names and their order, and the empty Role of the added item is left
    // out.
    EXPECT_EQ(OneLine(*built), R"(<People><Other Role="r" Extra="kept"/><Person Name="n"/></People>)");
    // A second call returns the same cached element.
    EXPECT_EQ(list.GetElement(), built);

    XmlParts::TRecordList<TPerson> copy("People", "Person", PersonFields);
    copy.Add({TUnicode("gone"), TUnicode("")});
    // The item "gone" is replaced, not merged.
    copy.CopyFrom(list);
    EXPECT_EQ(OneLine(*copy.GetElement()), OneLine(*built));
    XmlParts::TRecordList<TPerson> empty("People", "Person", PersonFields);
    // Copying an empty list clears both the items and the cached element.
    copy.CopyFrom(empty);
    EXPECT_FALSE(copy.HasContent());
    EXPECT_EQ(copy.GetElement(), nullptr);
}

} // namespace
