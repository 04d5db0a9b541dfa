/*
 * TStatisticsOptionsImpl keeps a variable's statistics flags and sorting order, and its element
 * holds only the values that differ from the defaults. Each real change notifies the owner once,
 * and a setter that changes nothing leaves both the notice count and the built element as they
 * were. An element read from storage is returned unchanged until the first setter runs. That
 * setter parses the element and rebuilds it, keeping unknown attributes and children ahead of the
 * known options. The fixture counts notices through a TCountingVariable held inside the owner.
 */
#include "WeightsFixture.h"
#include "kvtstat/variables/StatisticsOptions.h"
#include "kvtstat/variables/StatisticsOptionsImpl.h"

using namespace KVTstat;
using DocParts::Parse;
using DocParts::Text;

namespace {

// Statistics options over an owner that counts the notices it passes on.
struct TStatisticsOptionsTest : ::testing::Test {
    // Members are initialised in declaration order, and each depends on the one before it: the
    // path needs the folder, the dataset needs the path, the variable needs the dataset and the
    // owner needs the variable.
    TTempFolder Folder;
    std::string Path = MakeWeightsDataset(Folder);
    std::unique_ptr<TDataset> Dataset = std::make_unique<TDataset>(Path, true);
    TCountingVariable Variable{&Dataset->GetImpl(), 0};
    TExtendedVarInfo Owner{Dataset.get(), &Variable};

    std::unique_ptr<TStatisticsOptionsImpl> Read(const std::string& xml) {
        // The parsed element is released from its unique_ptr and passed to the options as a raw
        // pointer.
        return std::make_unique<TStatisticsOptionsImpl>(&Owner, Parse(xml).release());
    }
};

} // namespace

TEST_F(TStatisticsOptionsTest, NewOptionsWriteOnlyWhatDiffersFromTheDefaults) {
    TStatisticsOptionsImpl options(&Owner);
    EXPECT_EQ(Text(options.GetElement()), "<none>");

    options.SetMean(false);
    EXPECT_EQ(Variable.Changes, 1);
    EXPECT_EQ(Text(options.GetElement()), "<StatOptions Mean=\"FALSE\"/>");
    options.SetMean(true);
    EXPECT_EQ(Variable.Changes, 2);
    // Setting Mean back to its default drops the attribute, and the element disappears again.
    EXPECT_EQ(Text(options.GetElement()), "<none>");

    // Written in their own order, StdDev before MeanWeighted.
    options.SetMeanWeighted(false);
    options.SetStdDev(false);
    options.SetValid(false);
    options.SetSorting(TStatisticsOptions::LABEL_DESCENDING);
    options.SetWeighted(false);
    // The attributes follow the options' own fixed order, not the order of the setter calls.
    EXPECT_EQ(Text(options.GetElement()), "<StatOptions Weighted=\"FALSE\" Sorting=\"LABEL_DESCENDING\" "
                                          "Valid=\"FALSE\" StdDev=\"FALSE\" MeanWeighted=\"FALSE\"/>");
    // VALUE_ASCENDING is the default order, so the Sorting attribute is removed.
    options.SetSorting(TStatisticsOptions::VALUE_ASCENDING);
    EXPECT_EQ(Text(options.GetElement()), "<StatOptions Weighted=\"FALSE\" Valid=\"FALSE\" StdDev=\"FALSE\" "
                                          "MeanWeighted=\"FALSE\"/>");

    // The same value again: no notice, and the built element stays.
    const XML::TElement* built = options.GetElement();
    const int changes = Variable.Changes;
    options.SetValid(false);
    options.SetSorting(TStatisticsOptions::VALUE_ASCENDING);
    EXPECT_EQ(Variable.Changes, changes);
    EXPECT_EQ(options.GetElement(), built);
}

TEST_F(TStatisticsOptionsTest, StoredElementsAreReadOnTheFirstSetter) {
    struct {
        const char* Stored;
        const char* Untouched;   // written back before any setter ran
        const char* AfterSetter; // after a setter that changes nothing
    } cases[] = {
        {"<StatOptions Valid=\"TRUE\" Sorting=\"VALUE_ASCENDING\"/>",
         "<StatOptions Valid=\"TRUE\" Sorting=\"VALUE_ASCENDING\"/>", "<none>"},
        // Only exactly FALSE turns a flag off.
        {"<StatOptions Weighted=\"false\" Min=\"\" Max=\"FALSE\"/>",
         "<StatOptions Weighted=\"false\" Min=\"\" Max=\"FALSE\"/>", "<StatOptions Max=\"FALSE\"/>"},
        // An order that is not one of the names, letter case included, is kept.
        {"<StatOptions Sorting=\"label_descending\"/>", "<StatOptions Sorting=\"label_descending\"/>",
         "<StatOptions Sorting=\"label_descending\"/>"},
        // Unknown content is kept ahead of the options; a child element counts.
        {"<StatOptions Mean=\"FALSE\" Extra=\"1\"/>", "<StatOptions Mean=\"FALSE\" Extra=\"1\"/>",
         "<StatOptions Extra=\"1\" Mean=\"FALSE\"/>"},
        {"<StatOptions><Note/></StatOptions>", "<StatOptions><Note/></StatOptions>",
         "<StatOptions><Note/></StatOptions>"},
    };
    for (const auto& c : cases) {
        // A freshly read element comes back exactly as stored. SetFrequencies(true) changes no
        // value, yet it still makes the options parse and rebuild the element.
        EXPECT_EQ(Text(Read(c.Stored)->GetElement()), c.Untouched) << c.Stored;
        auto options = Read(c.Stored);
        options->SetFrequencies(true);
        EXPECT_EQ(Text(options->GetElement()), c.AfterSetter) << c.Stored;
    }
    // None of the setters in the loop changed a value, so the owner received no notices.
    EXPECT_EQ(Variable.Changes, 0);
}

TEST_F(TStatisticsOptionsTest, NewOrderReplacesAnUnknownOneInPlace) {
    auto options = Read("<StatOptions Sorting=\"n_ascending\" Extra=\"1\"/>");
    options->SetMin(false);
    // The new order takes the place of the unknown one, ahead of Extra, instead of being appended.
    options->SetSorting(TStatisticsOptions::WN_DESCENDING);
    EXPECT_EQ(Variable.Changes, 2);
    EXPECT_EQ(Text(options->GetElement()), "<StatOptions Sorting=\"WN_DESCENDING\" Extra=\"1\" Min=\"FALSE\"/>");
}

TEST_F(TStatisticsOptionsTest, ConstructorRefusals) {
    auto element = Parse("<Options/>");
    // The raiser records its own function name for the refusal.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { TStatisticsOptionsImpl options(nullptr); }), "Owner==NULL.");
    EXPECT_EQ(LastFunction(), "TStatisticsOptionsImpl::InvalidOp");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { TStatisticsOptionsImpl options(&Owner, nullptr); }),
              "Element==NULL.");
    // Only an element named StatOptions is accepted.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { TStatisticsOptionsImpl options(&Owner, element.get()); }),
              "Expected 'StatOptions' element, got 'Options' element.");
}
