/*
 * Tests for TUniverseImpl: when a universe counts as content, the element it writes, and how the
 * IncludedInUniverse attribute is parsed. They also check that reading a Universe element takes
 * its ExtLink child out of the source element and keeps it with the text. The last test shows that
 * TUniverse copies keep no shared state. Results are compared as serialized text through Written.
 */
#include "DocParts.h"
#include "Expect.h"
#include "kvtstat/Errors.h"
#include "kvtstat/variables/UniverseImpl.h"

using namespace KVTstat;
using namespace DocParts;

namespace {

// Serializes the element that CreateElement builds. The smart pointer is a temporary, so the
// element lives only until Text has returned its string.
std::string Written(const TUniverseImpl& universe) {
    return Text(universe.CreateElement().get());
}

TEST(KVTstatUniverse, ContentAndElementOfNewUniverses) {
    TUniverseImpl universe;
    EXPECT_FALSE(universe.HasContent());
    // Setting the flag is enough to make the universe content. With no text, the element is
    // written self-closed.
    universe.SetIncludedInUniverse(false);
    EXPECT_TRUE(universe.HasContent());
    EXPECT_EQ(Written(universe), "<Universe IncludedInUniverse=\"false\"/>");

    // A link without text is content; the link follows the text.
    TUniverseImpl linked;
    TLinkedText text = Linked("", "http://u");
    linked.SetText(text);
    EXPECT_TRUE(linked.HasContent());
    EXPECT_EQ(Written(linked), "<Universe IncludedInUniverse=\"true\"><ExtLink URI=\"http://u\"/></Universe>");
    linked.SetText(Linked("Adults", "http://u"));
    EXPECT_EQ(Written(linked), "<Universe IncludedInUniverse=\"true\">Adults<ExtLink URI=\"http://u\"/></Universe>");
}

TEST(KVTstatUniverse, ReadingTakesTheLinkOutAndDefaultsToIncluded) {
    // Constructing the universe removes the ExtLink from this parsed element. The unknown X
    // attribute and the Other child stay in the source but are not written by the universe, which
    // adds IncludedInUniverse="true" of its own.
    auto element = Parse("<Universe X=\"1\">Adults<ExtLink Role=\"r\"><!--kept--></ExtLink><Other/></Universe>");
    TUniverseImpl universe(element.get());
    EXPECT_EQ(Text(element.get()), "<Universe X=\"1\">Adults<Other/></Universe>");
    EXPECT_EQ(universe.GetText().GetText().GetValue(), "Adults");
    EXPECT_TRUE(universe.IsIncludedInUniverse());
    EXPECT_EQ(Written(universe),
              "<Universe IncludedInUniverse=\"true\">Adults<ExtLink Role=\"r\"><!--kept--></ExtLink></Universe>");

    auto excluded = Parse("<Universe IncludedInUniverse=\"false\"/>");
    // Only an explicit lower-case false turns the flag off.
    EXPECT_FALSE(TUniverseImpl(excluded.get()).IsIncludedInUniverse());
}

TEST(KVTstatUniverse, OnlyLowerCaseTrueAndFalseAreAccepted) {
    // The empty string is refused too, so a present but empty attribute does not fall back to the
    // default of true.
    for (const char* value : {"TRUE", "FALSE", "yes", ""}) {
        auto element = Parse(std::string("<Universe IncludedInUniverse=\"") + value + "\">t<ExtLink/></Universe>");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TUniverseImpl universe(element.get()); }),
                  std::string("\"") + value + "\" is not a legal value for a boolean attribute.");
        // A refused element keeps its link.
        EXPECT_TRUE(element->HasElement(TName("ExtLink"))) << value;
    }
}

TEST(KVTstatUniverse, CopiesAreIndependent) {
    TUniverse original;
    original.SetText(Linked("all"));
    TUniverse copy(original);
    copy.SetText(TLinkedText());
    EXPECT_TRUE(original.HasContent());
    EXPECT_FALSE(copy.HasContent());
    copy = original;
    EXPECT_TRUE(copy.HasContent());
    // Self-assignment keeps the content rather than clearing it.
    copy = copy;
    EXPECT_TRUE(copy.HasContent());
}

} // namespace
