/*
 * These tests cover TExtendedVarInfo and TExtendedDatasetInfo over a dataset made by
 * MakeWeightsDataset. The fixture builds an info object from XML text, using a counting variable
 * as owner of variable info and the dataset's implementation as owner of dataset info. The cases
 * check several things: unknown attributes and children are written back ahead of the known items,
 * items at their default values leave no element, and bad widths, names or element names are
 * refused with exact messages and raisers. They also check that setters notify and rebuild only
 * when a value really changes.
 */
#include "WeightsFixture.h"
#include "foundation/TypeConversion.h"
#include "kvtstat/variables/StatisticsOptions.h"

using namespace KVTstat;
using DocParts::Parse;
using DocParts::Text;

namespace {

// The extended information classes over a real dataset (numeric w, AGE, x,
// string s, date d) and owners that count notices.
struct TExtendedInfoTest : ::testing::Test {
    TTempFolder Folder;
    std::string Path = MakeWeightsDataset(Folder);
    std::unique_ptr<TDataset> Dataset = std::make_unique<TDataset>(Path, true);
    // The counting variable over variable 0 records each change notice in Changes, so reads can be
    // shown to send none.
    TCountingVariable Variable{&Dataset->GetImpl(), 0};

    // Construction takes the parsed element, and release follows so the unique_ptr does not also
    // free it.
    std::unique_ptr<TExtendedVarInfo> ReadVar(const std::string& xml) {
        auto element = Parse(xml);
        auto info = std::make_unique<TExtendedVarInfo>(Dataset.get(), &Variable, element.get());
        (void)element.release();
        return info;
    }
    std::unique_ptr<TExtendedDatasetInfo> ReadDataset(const std::string& xml) {
        auto element = Parse(xml);
        auto info = std::make_unique<TExtendedDatasetInfo>(Dataset.get(), &Dataset->GetImpl(), element.get());
        (void)element.release();
        return info;
    }
};

} // namespace

// In these cases only the exact text FALSE reads as false, so lowercase false is written back as
// TRUE. Widths of 40 and 90 and a false pair of flags are defaults and leave no element. A
// negative or non-numeric weight count is dropped, while unknown children inside Weighting and
// Variables are kept.
TEST_F(TExtendedInfoTest, VariableInformationWritesBackWhatItRead) {
    struct {
        const char* Stored;
        const char* Written;
    } cases[] = {
        {"<ExtVarInf Foo=\"1\"><Bar/>text<!--c--></ExtVarInf>", "<ExtVarInf Foo=\"1\"><Bar/>text<!--c--></ExtVarInf>"},
        {"<ExtVarInf IsTimeDimension=\"false\"/>", "<ExtVarInf IsTimeDimension=\"TRUE\"/>"},
        {"<ExtVarInf IsTimeDimension=\"FALSE\" IsGeographical=\"FALSE\"/>", "<none>"},
        {"<ExtVarInf><ViewParams ValueColWidth=\"40\" LabelColWidth=\"90\"/></ExtVarInf>", "<none>"},
        {"<ExtVarInf><ViewParams Extra=\"x\"/></ExtVarInf>", "<ExtVarInf><ViewParams Extra=\"x\"/></ExtVarInf>"},
        {"<ExtVarInf><ViewParams LabelColWidth=\"91\" Extra=\"x\"/></ExtVarInf>",
         "<ExtVarInf><ViewParams Extra=\"x\" ValueColWidth=\"40\" LabelColWidth=\"91\"/></ExtVarInf>"},
        {"<ExtVarInf><Weighting UsedAsWeightCount=\"-2\"/></ExtVarInf>", "<none>"},
        {"<ExtVarInf><Weighting UsedAsWeightCount=\"x\"/></ExtVarInf>", "<none>"},
        {"<ExtVarInf><Weighting Note=\"n\"><Other/></Weighting></ExtVarInf>",
         "<ExtVarInf><Weighting Note=\"n\"><Other/></Weighting></ExtVarInf>"},
        {"<ExtVarInf><Weighting UsedAsWeightCount=\"3\"><Variables><Variable Name=\"W\"/><x/></Variables>"
         "</Weighting></ExtVarInf>",
         "<ExtVarInf><Weighting UsedAsWeightCount=\"3\"><Variables><Variable Name=\"W\"/><x/></Variables>"
         "</Weighting></ExtVarInf>"},
        // Known items are moved behind the kept content, in their own order.
        {"<ExtVarInf IsGeographical=\"TRUE\"><StatOptions Valid=\"FALSE\"/><ViewParams LabelColWidth=\"100\"/>"
         "<Z/></ExtVarInf>",
         "<ExtVarInf IsGeographical=\"TRUE\"><Z/><ViewParams ValueColWidth=\"40\" LabelColWidth=\"100\"/>"
         "<StatOptions Valid=\"FALSE\"/></ExtVarInf>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(ReadVar(c.Stored)->GetElement()), c.Written) << c.Stored;
    // The count is written with its weighting; only the numbers 0 and up are kept.
    auto counted = ReadVar("<ExtVarInf><Weighting UsedAsWeightCount=\"3\"/></ExtVarInf>");
    // A stored count of 3 is read back as 3 and written again beside its Weighting.
    EXPECT_EQ(counted->GetUsedAsWeightCount(), 3);
    EXPECT_EQ(Text(counted->GetElement()), "<ExtVarInf><Weighting UsedAsWeightCount=\"3\"/></ExtVarInf>");
    // None of the reads above sent a change notice to the variable.
    EXPECT_EQ(Variable.Changes, 0);
}

TEST_F(TExtendedInfoTest, VariableInformationReadingRefusals) {
    // Reading refuses widths of 3 and 1001 as out of bounds, with the refusal raised by
    // TExtendedVarInfo::InvalidOp.
    EXPECT_EQ(RaisedMessage<EVariableError>(
                  [&] { ReadVar("<ExtVarInf><ViewParams ValueColWidth=\"3\"/></ExtVarInf>"); }),
              "Width(3) out of bounds.");
    EXPECT_EQ(LastFunction(), "TExtendedVarInfo::InvalidOp");
    EXPECT_EQ(RaisedMessage<EVariableError>(
                  [&] { ReadVar("<ExtVarInf><ViewParams LabelColWidth=\"1001\"/></ExtVarInf>"); }),
              "Width(1001) out of bounds.");
    // A width that is not a number fails in type conversion, before any bounds check.
    EXPECT_THROW(ReadVar("<ExtVarInf><ViewParams ValueColWidth=\"wide\"/></ExtVarInf>"),
                 TypeConversion::ETypeConversionError);
    // The weight list's refusal passes through with its own class.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] {
                  ReadVar("<ExtVarInf><Weighting><Variables><Variable Name=\"s\"/></Variables></Weighting>"
                          "</ExtVarInf>");
              }),
              "The weighting variable 's' must be a numeric variable.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { ReadVar("<VarInf/>"); }),
              "Expected 'ExtVarInf' element, got 'VarInf' element.");
    // The dataset, the owner and the element are each refused when null, each with its own
    // message.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { TExtendedVarInfo info(nullptr, &Variable); }), "Dataset==NULL.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { TExtendedVarInfo info(Dataset.get(), nullptr); }),
              "Owner==NULL.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { TExtendedVarInfo info(Dataset.get(), &Variable, nullptr); }),
              "Element==NULL.");
}

TEST_F(TExtendedInfoTest, VariableInformationSetters) {
    TExtendedVarInfo info(Dataset.get(), &Variable);
    EXPECT_EQ(Text(info.GetElement()), "<none>");

    // Unlike reading, the setter does not refuse 3: the width is raised to 5.
    info.SetValueColWidth(3);
    EXPECT_EQ(info.GetValueColWidth(), 5);
    EXPECT_EQ(Text(info.GetElement()), "<ExtVarInf><ViewParams ValueColWidth=\"5\" LabelColWidth=\"90\"/></ExtVarInf>");
    // Setting a label width of 1001 raises, and the width stays at its default of 90.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { info.SetLabelColWidth(1001); }), "Width(1001) out of bounds.");
    EXPECT_EQ(info.GetLabelColWidth(), 90);
    // Back at 40, both widths are at their defaults, so the element disappears.
    info.SetValueColWidth(40);
    EXPECT_EQ(Text(info.GetElement()), "<none>");

    // Without a change the built element stays; a change builds a new one.
    info.SetIsTimeDimension(true);
    // The pointer is kept so the check below can show the element was not rebuilt.
    const XML::TElement* built = info.GetElement();
    int changes = Variable.Changes;
    // Repeating the value, setting an empty list when there are no weights, and renaming a weight
    // that is not listed change nothing, so no notice is sent.
    info.SetIsTimeDimension(true);
    info.SetWeights({});
    info.RenameWeightVariable("w", "v");
    EXPECT_EQ(Variable.Changes, changes);
    EXPECT_EQ(info.GetElement(), built);

    info.SetWeights({"w"});
    changes = Variable.Changes;
    info.SetWeights({"w"});
    EXPECT_EQ(Variable.Changes, changes);
    // Names are compared by case, so w to W counts as a change and sends one notice.
    info.SetWeights({"W"});
    EXPECT_EQ(Variable.Changes, changes + 1);
    info.IncUsedAsWeightCount();
    info.GetStatisticsOptions().SetMin(false);
    // The flag is written as an attribute, followed by Weighting with the count and the list, then
    // only the non-default statistics option.
    EXPECT_EQ(Text(info.GetElement()), "<ExtVarInf IsTimeDimension=\"TRUE\"><Weighting UsedAsWeightCount=\"1\">"
                                       "<Variables><Variable Name=\"W\"/></Variables></Weighting>"
                                       "<StatOptions Min=\"FALSE\"/></ExtVarInf>");
    info.DecUsedAsWeightCount();
    // The count is already 0, so the second decrement raises.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { info.DecUsedAsWeightCount(); }), "UsedAsWeightCount<0.");
    // The refused decrement leaves the count at 0, so the next use counts.
    EXPECT_EQ(info.GetUsedAsWeightCount(), 0);
    info.IncUsedAsWeightCount();
    EXPECT_EQ(info.GetUsedAsWeightCount(), 1);
}

// NeedsUpdate="TRUE" leaves nothing, lowercase true is written back after the unknown attribute,
// and yes is dropped while the child x is kept. The map variable s exists in the dataset, so it is
// accepted.
TEST_F(TExtendedInfoTest, DatasetInformationWritesBackWhatItRead) {
    struct {
        const char* Stored;
        const char* Written;
    } cases[] = {
        {"<ExtDatasetInfo/>", "<none>"},
        {"<ExtDatasetInfo><Statistics NeedsUpdate=\"TRUE\"/></ExtDatasetInfo>", "<none>"},
        {"<ExtDatasetInfo><Statistics NeedsUpdate=\"true\" Other=\"1\"/></ExtDatasetInfo>",
         "<ExtDatasetInfo><Statistics Other=\"1\" NeedsUpdate=\"true\"/></ExtDatasetInfo>"},
        {"<ExtDatasetInfo><Statistics NeedsUpdate=\"yes\"><x/></Statistics></ExtDatasetInfo>",
         "<ExtDatasetInfo><Statistics><x/></Statistics></ExtDatasetInfo>"},
        // Only the text of a cube text survives, written after the kept content.
        {"<ExtDatasetInfo><DefaultCubeRequest a=\"1\">req<x/></DefaultCubeRequest><Keep/></ExtDatasetInfo>",
         "<ExtDatasetInfo><Keep/><DefaultCubeRequest>req</DefaultCubeRequest></ExtDatasetInfo>"},
        {"<ExtDatasetInfo><CubeBuilderSetup>setup</CubeBuilderSetup></ExtDatasetInfo>",
         "<ExtDatasetInfo><CubeBuilderSetup>setup</CubeBuilderSetup></ExtDatasetInfo>"},
        {"<ExtDatasetInfo><Map DefaultMapVariable=\"s\"/></ExtDatasetInfo>",
         "<ExtDatasetInfo><Map DefaultMapVariable=\"s\"/></ExtDatasetInfo>"},
        {"<ExtDatasetInfo><Weighting Note=\"n\"/></ExtDatasetInfo>",
         "<ExtDatasetInfo><Weighting Note=\"n\"/></ExtDatasetInfo>"},
        {"<ExtDatasetInfo><Weighting><Variables><Variable Name=\"x\"/><Variable Name=\"w\"/></Variables>"
         "</Weighting></ExtDatasetInfo>",
         "<ExtDatasetInfo><Weighting><Variables><Variable Name=\"x\"/><Variable Name=\"w\"/></Variables>"
         "</Weighting></ExtDatasetInfo>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(ReadDataset(c.Stored)->GetElement()), c.Written) << c.Stored;

    // Weights set later go inside the kept "Weighting".
    auto info = ReadDataset("<ExtDatasetInfo><Weighting Note=\"n\"/></ExtDatasetInfo>");
    // The new variable list is added inside the kept Weighting element, after its Note attribute.
    info->SetWeights({"w"});
    EXPECT_EQ(Text(info->GetElement()),
              "<ExtDatasetInfo><Weighting Note=\"n\"><Variables><Variable Name=\"w\"/></Variables></Weighting>"
              "</ExtDatasetInfo>");
}

TEST_F(TExtendedInfoTest, DatasetInformationRefusals) {
    // Reading refuses a default map variable the dataset does not have.
    EXPECT_EQ(RaisedMessage<EDatasetError>(
                  [&] { ReadDataset("<ExtDatasetInfo><Map DefaultMapVariable=\"zz\"/></ExtDatasetInfo>"); }),
              "The dataset doesn't contain a variable named 'zz'.");
    // Dataset info reports its refusals through its own InvalidOp, even though the error class is
    // EDatasetError.
    EXPECT_EQ(LastFunction(), "TExtendedDatasetInfo::InvalidOp");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] {
                  // The date variable d is refused as a weighting variable, because weighting
                  // variables must be numeric.
                  ReadDataset("<ExtDatasetInfo><Weighting><Variables><Variable Name=\"d\"/></Variables></Weighting>"
                              "</ExtDatasetInfo>");
              }),
              "The weighting variable 'd' must be a numeric variable.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { ReadDataset("<Info/>"); }),
              "Expected 'ExtDatasetInfo' element, got 'Info' element.");
    // A null dataset and a null owner are refused, each with its own message.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TExtendedDatasetInfo info(nullptr, &Dataset->GetImpl()); }),
              "Dataset==NULL.");
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { TExtendedDatasetInfo info(Dataset.get(), nullptr); }),
              "Owner==NULL.");
}
