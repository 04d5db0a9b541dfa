/*
 * Tests for TVarList, a set of variable names read from or written to a Variables element and
 * checked against a dataset made by MakeWeightsDataset. They cover the refusals on reading. They
 * show that a read element is written back unchanged until its names change, and that renaming
 * ignores case and may merge names. Assign keeps its names even when it refuses them.
 */
#include "WeightsFixture.h"
#include "kvtstat/variables/VarList.h"

using namespace KVTstat;
using DocParts::Parse;
using DocParts::Text;

namespace {

// Each test gets a fresh weights dataset in a temporary folder, opened with true as the second
// argument. Members initialize in declaration order, so Path exists before the dataset opens it.
struct TVarListTest : ::testing::Test {
    TTempFolder Folder;
    std::string Path = MakeWeightsDataset(Folder);
    std::unique_ptr<TDataset> Opened = std::make_unique<TDataset>(Path, true);
    TDataset& Dataset = *Opened;
};

} // namespace

TEST_F(TVarListTest, ReadingRefusals) {
    struct {
        const char* Xml;
        const char* Message;
    } cases[] = {
        {"<Weights/>", "Expected 'Variables' element, got 'Weights' element."},
        {"<Variables>text<Other Name='w'/></Variables>", "'Variable' element is missing from 'Variables' element."},
        {"<Variables><Variable name='w'/></Variables>", "'Name' attribute is missing from 'Variable' element."},
        {"<Variables><Variable Name='w'/><Variable Name='w'/></Variables>",
         "Variable 'w' appeared twice in the set of variables."},
        // The name test comes before the numeric test.
        {"<Variables><Variable Name='s'/><Variable Name='nope'/></Variables>",
         "The dataset doesn't contain a variable named 'nope'."},
        {"<Variables><Variable Name='s'/></Variables>", "The weighting variable 's' must be a numeric variable."},
        // Names that differ only in case are two entries, and both are checked.
        {"<Variables><Variable Name='W'/><Variable Name='w'/><Variable Name='d'/></Variables>",
         "The weighting variable 'd' must be a numeric variable."},
    };
    // Every refusal is an EDatasetError, and each one is raised from TVarList::InvalidOp.
    for (const auto& c : cases) {
        auto element = Parse(c.Xml);
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TVarList list(&Dataset, element.get()); }), c.Message)
            << c.Xml;
        EXPECT_EQ(LastFunction(), "TVarList::InvalidOp");
    }
    // Null arguments are refused with the same error type.
    EXPECT_EQ(RaisedMessage<EDatasetError>([] { TVarList list(nullptr); }), "Dataset==NULL");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TVarList list(&Dataset, nullptr); }), "Element==NULL");
}

TEST_F(TVarListTest, ReadListIsWrittenBackAsItWasUntilItsNamesChange) {
    const std::string stored =
        "<Variables Note=\"n\"><Variable Name=\"x\"/><!--c--><Other/><Variable Name=\"W\"/>"
        "<Variable Name=\"w\" Extra=\"1\"/></Variables>";
    // The released element goes to the list. Its names come back as a sorted set, with W and w
    // kept apart.
    TVarList list(&Dataset, Parse(stored).release());
    EXPECT_EQ(list.GetVars(), (std::set<std::string>{"W", "w", "x"}));
    EXPECT_EQ(Text(list.GetElement()), stored);

    // A rename that matches nothing changes nothing.
    EXPECT_FALSE(list.Rename("age", "years"));
    EXPECT_EQ(Text(list.GetElement()), stored);

    // Assign rebuilds the element from scratch. The note, the comment, Other and Extra are gone,
    // and the names are written in sorted order.
    list.Assign({"x", "AGE", "w"});
    EXPECT_EQ(Text(list.GetElement()),
              "<Variables><Variable Name=\"AGE\"/><Variable Name=\"w\"/><Variable Name=\"x\"/></Variables>");
}

TEST_F(TVarListTest, RenameIgnoresCaseAndMayMergeNames) {
    TVarList list(&Dataset);
    // A new list writes nothing.
    EXPECT_EQ(Text(list.GetElement()), "<none>");
    list.Assign({"AGE", "w"});
    EXPECT_TRUE(list.Rename("age", "years"));
    EXPECT_EQ(list.GetVars(), (std::set<std::string>{"w", "years"}));
    // The new name is already there: one entry is left.
    EXPECT_TRUE(list.Rename("W", "years"));
    EXPECT_EQ(list.GetVars(), (std::set<std::string>{"years"}));
    EXPECT_EQ(Text(list.GetElement()), "<Variables><Variable Name=\"years\"/></Variables>");
}

TEST_F(TVarListTest, AssignKeepsRefusedNames) {
    TVarList list(&Dataset);
    // The names are stored before s is refused, so both stay in the list.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { list.Assign({"w", "s"}); }),
              "The weighting variable 's' must be a numeric variable.");
    EXPECT_EQ(list.GetVars(), (std::set<std::string>{"s", "w"}));
    // Assigning nothing empties the list, and it writes nothing again.
    list.Assign({});
    EXPECT_EQ(Text(list.GetElement()), "<none>");
}
