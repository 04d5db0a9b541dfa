/*
 * Tests for the XML object model: how names and attribute values compare, how elements store and
 * write text, how attributes and child elements are found, moved and removed, and who owns each
 * node. OneLine renders any node to a single string, so most checks compare written XML.
 * ExpectRefusal runs an operation and checks the exception's message and reporting function; the
 * refusal tests then write the tree again to show it did not change. The last tests build very
 * deep chains to check freeing, writing and capped indentation, and one test makes allocations
 * fail during ExtractElements.
 */
#include "foundation/XmlDocument.h"
#include "foundation/XmlWriter.h"
#include "support/FailingAllocation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace XML;

// The empty indent and this flag pair give output with no line breaks or indentation, as every
// expectation in this file shows.
std::string OneLine(const TStreamableNode& node) {
    std::ostringstream text;
    node.Write(text, "", true, false);
    return text.str();
}

// Names and attribute values are stored byte for byte, with no escaping or validation. Comparison
// is exact, so case and a trailing space both make a difference. A default-constructed name is
// empty.
TEST(XmlNames, CompareExactlyAndAcceptEveryText) {
    TName name("Version");
    EXPECT_TRUE(name == "Version");
    EXPECT_TRUE(name != "version");
    EXPECT_TRUE(name == std::string("Version"));
    EXPECT_FALSE(name == TName("Version "));
    TAttributeValue value("TRUE");
    EXPECT_FALSE(value != "TRUE");
    EXPECT_EQ(TAttributeValue("<&\"").GetValue(), "<&\"");
    EXPECT_EQ(TName("a b").GetValue(), "a b");
    EXPECT_TRUE(TName().IsEmpty());
    EXPECT_EQ(TName("\xFF").GetValue(), "\xFF");
}

// Text is passed to the element constructor, Stored is what GetText returns, and Cdata says
// whether the written form is a CDATA section.
struct TTextCase {
    const char* Text;
    bool Cdata;
    const char* Stored;
};

// The cases show the rule. Outer whitespace is trimmed. Text with a run of spaces, a tab or a line
// break inside is kept verbatim as CDATA, so "a  b" stays "a  b". Otherwise it stays character
// data, so " one two " becomes "one two". A lone space or tab becomes empty, but a lone "\n" stays
// as CDATA.
TEST(XmlElement, SetTextChoosesCharacterDataOrCdata) {
    const TTextCase cases[] = {
        {"one two", false, "one two"},
        {" one two ", false, "one two"},
        {"a  b", true, "a  b"},
        {"a \t b", true, "a \t b"},
        {"line\nnext", true, "line\nnext"},
        {"\n", true, "\n"},
        {" ", false, ""},
        {"\t", false, ""},
    };
    for (const auto& c : cases) {
        TElement element("E", c.Text);
        // Even when the stored text ends up empty, the constructor still leaves one content node.
        EXPECT_EQ(element.GetContentCount(), 1u) << c.Text;
        EXPECT_EQ(element.GetText().GetValue(), c.Stored) << c.Text;
        const std::string written = OneLine(element);
        // Empty stored text makes the element write as a self-closing tag.
        if (*c.Stored == 0)
            EXPECT_EQ(written, "<E/>");
        else if (c.Cdata)
            EXPECT_EQ(written, std::string("<E><![CDATA[") + c.Stored + "]]></E>") << c.Text;
        else
            EXPECT_EQ(written, std::string("<E>") + c.Stored + "</E>") << c.Text;
    }
}

// SetText removes both the character data and the CDATA section, keeps the comment and the child,
// and appends the new text last: comment, Child, "new" gives 3 nodes. Unlike the constructor,
// SetText("") leaves no text node at all, so the count drops to 2.
TEST(XmlElement, SetTextReplacesOnlyCharacterData) {
    TElement element("E");
    element.AddContent(new TComment("c"));
    element.AddContent(new TCharData("old"));
    element.AddElement("Child");
    element.AddContent(new TCdataSection("older  text"));
    element.SetText("new");
    EXPECT_EQ(element.GetContentCount(), 3u);
    EXPECT_EQ(OneLine(element), "<E><!--c--><Child/>new</E>");
    element.SetText("");
    EXPECT_EQ(element.GetContentCount(), 2u);
    EXPECT_EQ(element.GetText().GetValue(), "");
}

// GetText joins the text of character data and CDATA in order and skips comments: "a" plus "  b  "
// trimmed gives "ab". A CDATA filter returns its input unchanged. A character data filter trims
// and collapses spaces, tabs, CR and LF to single spaces.
TEST(XmlElement, GetTextJoinsCharacterDataAndCdata) {
    TElement element("E");
    element.AddContent(new TCdataSection("a"));
    element.AddContent(new TComment("between"));
    element.AddContent(new TCharData("  b  "));
    EXPECT_EQ(element.GetText().GetValue(), "ab");
    EXPECT_EQ(TCdataSection(" x ").GetText().GetValue(), " x ");
    EXPECT_EQ(TCdataSection("x").FilterText(TUnicode(" a  b ")).GetValue(), " a  b ");
    EXPECT_EQ(TCharData("x").FilterText(TUnicode(" a \r\n\t b ")).GetValue(), "a b");
}

// Attribute lookups are case-sensitive, so "id" and "ID" coexist. GetElement(name) returns the
// first match and HasElement is case-sensitive too. An index counts elements only.
TEST(XmlElement, AttributesAndChildrenByName) {
    TElement root("Root");
    root.AddAttribute("id", "1");
    root.AddAttribute("ID", "2");  // names differ in case: two attributes
    EXPECT_EQ(root.GetAttributeCount(), 2u);
    EXPECT_TRUE(root.GetAttribute("ID")->GetValue() == "2");
    root.GetAttribute("id")->SetValue("3");
    EXPECT_TRUE(root.GetAttribute("id")->GetValue() == "3");
    root.RemoveAttribute("id");
    EXPECT_FALSE(root.HasAttribute("id"));
    EXPECT_TRUE(root.HasAttribute("ID"));

    TElement* first = root.AddElement("Item", "first");
    root.AddElement("Other");
    TElement* second = root.AddElement("Item", "second");
    EXPECT_EQ(root.GetElementCount(), 3u);
    EXPECT_EQ(root.GetElement("Item"), first);
    EXPECT_EQ(root.GetElement(2u), second);
    EXPECT_EQ(second->GetParent(), &root);
    EXPECT_TRUE(root.HasElement("Other"));
    EXPECT_FALSE(root.HasElement("item"));
    EXPECT_FALSE(root.HasParent());

    // Removing by name takes only the first "Item", so the second one becomes the match.
    // ExtractElement detaches the child and clears its parent, and the caller owns it. Only
    // "second" is left as content.
    root.RemoveElement("Item");
    EXPECT_EQ(root.GetElement("Item"), second);
    std::unique_ptr<TElement> other(root.ExtractElement(0u));
    EXPECT_TRUE(other->GetName() == "Other");
    EXPECT_FALSE(other->HasParent());
    EXPECT_EQ(root.GetContentCount(), 1u);

    TElement target("Target");
    target.AppendElement(other.get());
    // The element is released only after AppendElement has taken it, so the unique_ptr never frees
    // an element that target now owns.
    EXPECT_EQ(other.release()->GetParent(), &target);
    root.RemoveElement(second);
    EXPECT_EQ(root.GetElementCount(), 0u);
    EXPECT_EQ(OneLine(root), "<Root ID=\"2\"/>");
}

// All children of one name leave in one pass, in order, owned by the caller;
// the rest of the content keeps its order.
TEST(XmlModel, ExtractElementsTakesEveryChildOfTheName) {
    TElement root("Root");
    root.AddContent(new TCharData("a"));
    root.AddElement("Item", "first");
    root.AddElement("Other");
    root.AddContent(new TComment("c"));
    root.AddElement("Item", "second");
    // The lowercase "item" stays, because matching is exact.
    root.AddElement("item");
    std::vector<std::unique_ptr<TElement>> items = root.ExtractElements("Item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->GetText().GetValue(), "first");
    EXPECT_EQ(items[1]->GetText().GetValue(), "second");
    EXPECT_FALSE(items[0]->HasParent());
    EXPECT_EQ(OneLine(root), "<Root>a<Other/><!--c--><item/></Root>");
    EXPECT_EQ(root.GetElementCount(), 2u);
    EXPECT_EQ(root.GetElement(1u)->GetName().GetValue(), "item");
    // A name with no children left gives an empty vector, not a refusal.
    EXPECT_TRUE(root.ExtractElements("Item").empty());
    // A re-appended element goes after all existing content, comments and text included.
    root.AppendElement(items[1].release());
    EXPECT_EQ(OneLine(root), "<Root>a<Other/><!--c--><item/><Item>second</Item></Root>");
}

// Runs f, expects the exception E with the given message and implementing function.
template <class E>
void ExpectRefusal(const std::function<void()>& f, const std::string& message, const std::string& function) {
    // ADD_FAILURE is reached only when f returns normally. An exception of another type leaves
    // this function and fails the test through gtest.
    try {
        f();
        ADD_FAILURE() << "no refusal, expected " << message;
    } catch (const E& error) {
        EXPECT_EQ(std::string(error.what()), message);
        EXPECT_EQ(error.GetExceptionInfo().GetFunction(), function);
    }
}

// Memory that runs out at any allocation of the hand-over leaves the element
// as it was, owning every child, and hands over nothing; each child is freed
// once, with its owner. Names longer than a short string make copies of them
// allocate.
TEST(XmlModel, ExtractElementsLeavesTheElementWholeWhenAnAllocationFails) {
    const std::string item = "Kategorie–mit-einem-langen-Namen", other = "Anderes-Element-mit-langem-Namen";
    // Children alternate between other and item, so indices 1, 3 and 5 are item children with
    // texts ü1, ü3 and ü5. Each child is followed by a comment, which adds allocations and
    // ordering to restore.
    auto build = [&] {
        auto root = std::make_unique<TElement>("Wurzel");
        for (int i = 0; i < 6; ++i) {
            root->AddElement(i % 2 ? item : other, "ü" + std::to_string(i));
            root->AddContent(new TComment("c" + std::to_string(i)));
        }
        return root;
    };
    // Reference rendering of an untouched tree. Every failed run must reproduce it exactly.
    const std::string whole = OneLine(*build());
    std::unique_ptr<TElement> root = build();
    std::vector<std::unique_ptr<TElement>> taken;
    // The callback gets whether the run just made failed. After a failure it checks that nothing
    // was handed over and that all six elements are still in place. It then rebuilds the tree so
    // each attempt starts from the same state.
    const std::size_t failures = ForEachFailingAllocation([&] { taken = root->ExtractElements(item); },
                                                          [&](bool failed) {
                                                              if (failed) {
                                                                  EXPECT_TRUE(taken.empty());
                                                                  EXPECT_EQ(OneLine(*root), whole);
                                                                  EXPECT_EQ(root->GetElementCount(), 6u);
                                                                  root = build();
                                                              }
                                                          });
    EXPECT_GT(failures, 0u);
    // After the run that succeeds, the three item children come out in document order, so the last
    // one holds "ü5".
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[2]->GetText().GetValue(), "ü5");
    EXPECT_FALSE(taken[0]->HasParent());
    EXPECT_EQ(root->GetElementCount(), 3u);
    EXPECT_EQ(OneLine(*root).find(item), std::string::npos);
}

// Every element refusal reports TElementImpl::InvalidOp. Messages for lookups by name quote the
// name, while messages about a parameter quote the parameter word, such as 'Attribute'.
TEST(XmlElement, RefusalsLeaveEverythingUnchanged) {
    const std::string op = "TElementImpl::InvalidOp";
    TElement root("Root");
    TElement* child = root.AddElement("Child");
    root.AddAttribute("a", "1");
    TElement other("Other");
    TElement* foreign = other.AddElement("Foreign");
    auto* comment = new TComment("c");
    root.AddContent(comment);

    ExpectRefusal<EElementError>([&] { root.AddAttribute(nullptr); }, "Attribute==NULL", op);
    // A second attribute named "a" is refused, and the value "1" stays, as the final write shows.
    ExpectRefusal<EElementError>([&] { root.AddAttribute("a", "2"); }, "'Attribute' already exist", op);
    ExpectRefusal<EElementError>([&] { root.RemoveAttribute("b"); }, "'b' doesn't exist", op);
    ExpectRefusal<EElementError>([&] { root.GetAttribute("A"); }, "'A' doesn't exist", op);
    ExpectRefusal<EElementError>([&] { root.AddContent(nullptr); }, "Content==NULL", op);
    // The same node cannot be added twice, whether it is a comment or an element already owned by
    // root.
    ExpectRefusal<EElementError>([&] { root.AddContent(comment); }, "'Content' already exist", op);
    ExpectRefusal<EElementError>([&] { root.AddContent(child); }, "'Content' already exist", op);
    ExpectRefusal<EElementError>([&] { root.AppendElement(nullptr); }, "Element==NULL", op);
    ExpectRefusal<EElementError>([&] { root.AppendElement(child); }, "'Element' already exist", op);
    // An element owned by another element is refused through both AppendElement and AddContent,
    // and it stays with its owner.
    ExpectRefusal<EElementError>([&] { root.AppendElement(foreign); }, "'Element' already has a parent", op);
    ExpectRefusal<EElementError>([&] { root.AddContent(foreign); }, "'Element' already has a parent", op);
    ExpectRefusal<EElementError>([&] { root.RemoveElement(static_cast<TElement*>(nullptr)); }, "Element==NULL", op);
    ExpectRefusal<EElementError>([&] { root.RemoveElement(foreign); }, "'Element' doesn't exist", op);
    // Index 1 is out of range because root holds one element. The comment does not count toward
    // element indices.
    ExpectRefusal<EElementError>([&] { root.GetElement(1u); }, "'Index' out of bounds", op);
    ExpectRefusal<EElementError>([&] { root.RemoveElement(1u); }, "'Index' out of bounds", op);
    ExpectRefusal<EElementError>([&] { root.ExtractElement(1u); }, "'Index' out of bounds", op);
    ExpectRefusal<EElementError>([&] { root.GetElement("Missing"); }, "'Missing' doesn't exist", op);
    ExpectRefusal<EElementError>([&] { root.ExtractElement("Missing"); }, "'Missing' doesn't exist", op);
    ExpectRefusal<EElementError>([&] { root.RemoveElement("Missing"); }, "'Missing' doesn't exist", op);
    EXPECT_EQ(OneLine(root), "<Root a=\"1\"><Child/><!--c--></Root>");
    EXPECT_EQ(OneLine(other), "<Other><Foreign/></Other>");
    // The last refusal also records the exception's type name.
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "XML::EElementError");

    TMiscSequence sequence;
    auto* misc = new TComment("m");
    sequence.Add(misc);
    ExpectRefusal<EMiscSequenceError>([&] { sequence.Add(nullptr); }, "Misc==NULL", "TMiscSequenceImpl::InvalidOp");
    ExpectRefusal<EMiscSequenceError>([&] { sequence.Add(misc); }, "'Misc' already exist",
                                      "TMiscSequenceImpl::InvalidOp");
    TDocument document;
    // A fresh document accepts misc index 2 and refuses 3.
    EXPECT_NO_THROW(document.GetMisc(2));
    ExpectRefusal<EDocumentError>([&] { document.GetMisc(3); }, "'Index' out of bounds", "TDocumentImpl::InvalidOp");
}

// Ownership checks run before a node moves. Appending an element to itself is a cycle.
TEST(XmlElement, NoElementEndsUpWithTwoOwners) {
    const std::string op = "TElementImpl::InvalidOp";
    const std::string cycle = "'Element' is the element itself or one of its ancestors";
    auto* root = new TElement("Root");
    TElement* child = root->AddElement("Child");
    TElement* grandchild = child->AddElement("Grandchild");
    ExpectRefusal<EElementError>([&] { root->AppendElement(root); }, cycle, op);
    TDocument document(root);
    // While the document owns root, the parent check refuses first. Once root is released, the
    // same call reaches the cycle check.
    ExpectRefusal<EElementError>([&] { grandchild->AppendElement(root); }, "'Element' already has a parent", op);
    std::unique_ptr<TElement> released(document.ReleaseRootElement());
    ExpectRefusal<EElementError>([&] { grandchild->AppendElement(root); }, cycle, op);
    // An element owned by another element cannot become a document root.
    ExpectRefusal<EDocumentError>([&] { document.SetRootElement(child); }, "'Element' already has a parent",
                                  "TDocumentImpl::InvalidOp");
    TElement other("Other");
    auto* attribute = new TAttribute("x", "1");
    other.AddAttribute(attribute);
    // An attribute owned by another element gets the same message as a duplicate name.
    ExpectRefusal<EElementError>([&] { root->AddAttribute(attribute); }, "'Attribute' already exist", op);
    EXPECT_EQ(OneLine(*root), "<Root><Child><Grandchild/></Child></Root>");
}

// The document owns its root. Setting the same pointer again keeps it.
TEST(XmlDocument, RootOwnership) {
    auto* root = new TElement("Root");
    TDocument document(root);
    document.SetRootElement(root);  // the same element: nothing is deleted
    EXPECT_EQ(document.GetRootElement(), root);
    document.SetRootElement(new TElement("Next"));
    EXPECT_TRUE(document.GetRootElement()->GetName() == "Next");
    // ReleaseRootElement hands the root to the caller and leaves the document with no root. The
    // released element has no parent, so it can be appended elsewhere.
    std::unique_ptr<TElement> released(document.ReleaseRootElement());
    EXPECT_EQ(document.GetRootElement(), nullptr);
    TElement holder("Holder");
    holder.AppendElement(released.release());
    EXPECT_EQ(holder.GetElementCount(), 1u);
}

TEST(XmlElement, DeepTreesAreFreedAndWrittenWithoutRecursion) {
    // Far deeper than the parser reads: the model itself sets no limit.
    constexpr int depth = 200000;
    auto root = std::make_unique<TElement>("d");
    TElement* current = root.get();
    for (int i = 1; i < depth; ++i)
        current = current->AddElement("d");
    current->SetText("x");
    std::ostringstream text;
    root->Write(text, "", true, false);
    const std::string written = text.str();
    // Each level writes "<d>" and "</d>", 7 bytes, and the innermost level adds "x": 200000 × 7 +
    // 1 = 1400001 bytes.
    EXPECT_EQ(written.size(), static_cast<std::size_t>(depth) * 7 + 1);
    EXPECT_EQ(written.substr(0, 6), "<d><d>");
    // The innermost "<d>" follows depth − 1 opening tags of 3 bytes each: 3 × 200000 − 3 = 599997.
    EXPECT_EQ(written.find("<d>x</d></d>"), static_cast<std::size_t>(depth) * 3 - 3);
    // The 200000-level chain is destroyed inside the test, so a failure to free it shows up here.
    root.reset();
}

TEST(XmlElement, IndentationStopsGrowingSoThatDeepTreesWriteInLinearSize) {
    constexpr int depth = 20000;
    auto root = std::make_unique<TElement>("d");
    TElement* current = root.get();
    for (int i = 1; i < depth; ++i)
        current = current->AddElement("d");
    std::ostringstream text;
    // Streaming with << writes the indented, line-by-line form, unlike OneLine.
    text << *root;
    const std::string written = text.str();
    // Every element has two lines, each of at most the capped indentation and one tag.
    EXPECT_LT(written.size(), static_cast<std::size_t>(depth) * 2 * (2 * MaxIndentLevels + 6));
    // The deepest element is written as a self-closing tag after the capped indentation.
    const std::string deepest = std::string(2 * MaxIndentLevels, ' ') + "<d/>";
    EXPECT_NE(written.find("\n" + deepest + "\n"), std::string::npos);
    // No line is indented past the cap: the same tag with one more space in front is never found.
    EXPECT_EQ(written.find("\n " + deepest), std::string::npos);
    // Shallow levels keep two spaces per level.
    EXPECT_EQ(written.substr(0, 13), "<d>\n  <d>\n   ");
}

} // namespace
