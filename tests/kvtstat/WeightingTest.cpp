/*
 * Tests the weighting of the dataset and of each variable, the default map variable, and the view
 * and statistics settings saved as XML in extended-information blocks. Each weighting is a set of
 * names, and every name in it raises the use count kept in the weight variable's extended
 * information; replacing or clearing a weighting lowers those counts. The tests check stored XML,
 * counts and refusal messages after save, rename and reopen. A refusal must leave sets and counts
 * unchanged, and XML the writer does not know is kept.
 */
#include "WeightsFixture.h"
#include "kvtstat/variables/StatisticsOptions.h"

#include <functional>

using namespace KVTstat;

namespace {

// Reads the count of weightings that name the variable, from its extended information.
int UseCount(TDataset& dataset, const std::string& name) {
    return dataset.GetVariable(name)->GetCommonImpl().GetExtendedVarInfo().GetUsedAsWeightCount();
}

} // namespace

TEST(KVTstatWeighting, EverySettingSurvivesSaveAndReopen) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    {
        TDataset dataset(path, false);
        dataset.SetWeighting({"w"});
        // x is weighted by w and AGE, so w ends with a count of 2 (the dataset plus x) and AGE
        // with 1.
        dataset.GetVariable("x")->SetWeighting({"w", "AGE"});
        dataset.SetDefaultMapVariable("s");
        TNumericVariable* age = dataset.GetNumericVariable(1);
        age->SetValueColWidth(41);
        age->SetLabelColWidth(200);
        age->SetTimeDimension(true);
        age->SetGeographical(true);
        TStatisticsOptions& options = age->GetStatisticsOptions();
        options.SetWeighted(false);
        options.SetSorting(TStatisticsOptions::N_DESCENDING);
        options.SetMean(true);
        // The state is 4 before the save and 0 on disk afterwards.
        EXPECT_EQ(dataset.GetImpl().GetState(), 4);
        ASSERT_TRUE(dataset.Save());
    }
    EXPECT_EQ(StateOnDisk(path), 0);
    // Only values that differ from the defaults appear: Mean set to true drops out of AGE's
    // options, and the widths appear only for AGE.
    EXPECT_EQ(StoredExtDatasetInfo(path), "<ExtDatasetInfo><Weighting><Variables><Variable Name=\"w\"/></Variables>"
                                          "</Weighting><Map DefaultMapVariable=\"s\"/></ExtDatasetInfo>");
    EXPECT_EQ(StoredExtVarInf(path, 0),
              "<ExtVarInf><Weighting UsedAsWeightCount=\"2\"/><StatOptions Min=\"FALSE\" Max=\"FALSE\" "
              "Mean=\"FALSE\" StdDev=\"FALSE\" MeanWeighted=\"FALSE\" StdDevWeighted=\"FALSE\"/></ExtVarInf>");
    EXPECT_EQ(StoredExtVarInf(path, 1),
              "<ExtVarInf IsTimeDimension=\"TRUE\" IsGeographical=\"TRUE\">"
              "<ViewParams ValueColWidth=\"41\" LabelColWidth=\"200\"/><Weighting UsedAsWeightCount=\"1\"/>"
              "<StatOptions Weighted=\"FALSE\" Sorting=\"N_DESCENDING\" Min=\"FALSE\" Max=\"FALSE\" "
              "StdDev=\"FALSE\" MeanWeighted=\"FALSE\" StdDevWeighted=\"FALSE\"/></ExtVarInf>");

    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetWeighting(), (std::set<std::string>{"w"}));
    EXPECT_EQ(reopened.GetVariable("x")->GetWeighting(), (std::set<std::string>{"AGE", "w"}));
    EXPECT_TRUE(reopened.GetVariable("w")->GetWeighting().empty());
    EXPECT_EQ(UseCount(reopened, "w"), 2);
    EXPECT_EQ(UseCount(reopened, "AGE"), 1);
    EXPECT_EQ(reopened.GetVariable(1)->GetValueColWidth(), 41);
    EXPECT_EQ(reopened.GetVariable(1)->GetLabelColWidth(), 200);
    // Variable 2 was never changed, so it reports the widths 40 and 90 without stored ViewParams.
    EXPECT_EQ(reopened.GetVariable(2)->GetValueColWidth(), 40);
    EXPECT_EQ(reopened.GetVariable(2)->GetLabelColWidth(), 90);
}

TEST(KVTstatWeighting, NewVariablesStartWithoutMeansAndBounds) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    const std::string numeric = "<ExtVarInf><StatOptions Min=\"FALSE\" Max=\"FALSE\" Mean=\"FALSE\" StdDev=\"FALSE\" "
                                "MeanWeighted=\"FALSE\" StdDevWeighted=\"FALSE\"/></ExtVarInf>";
    // Numeric variables 0 and 3 start with Min, Max, Mean, StdDev and both weighted forms set to
    // FALSE.
    for (int i : {0, 3})
        EXPECT_EQ(StoredExtVarInf(path, i), numeric) << i;
    // Dates keep their minimum and maximum.
    EXPECT_EQ(StoredExtVarInf(path, 4), "<ExtVarInf><StatOptions Mean=\"FALSE\" StdDev=\"FALSE\" "
                                        "MeanWeighted=\"FALSE\" StdDevWeighted=\"FALSE\"/></ExtVarInf>");
}

TEST(KVTstatWeighting, RefusalsChangeNothing) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    {
        TDataset dataset(path, false);
        dataset.SetWeighting({"w"});
        dataset.GetVariable("x")->SetWeighting({"AGE"});
        TVariable* age = dataset.GetVariable("AGE");
        TVariable* x = dataset.GetVariable("x");
        TVariable* w = dataset.GetVariable("w");
        // A weight variable cannot have weights, a variable cannot weight itself in any letter
        // case, a weighted variable cannot be a weight, and every weight must exist and be
        // numeric.
        struct {
            std::function<void()> Call;
            const char* Message;
        } variableCases[] = {
            {[&] { w->SetWeighting({"AGE"}); }, "Variable 'w' can not have weights because it is a weight variable."},
            {[&] { age->SetWeighting({"w"}); }, "Variable 'AGE' can not have weights because it is a weight variable."},
            {[&] { x->SetWeighting({"X"}); }, "Variable 'X' cannot be used as a weight for itself."},
            {[&] { dataset.GetVariable("s")->SetWeighting({"x"}); },
             "Variable 'x' cannot be used as a weight variable because it has weights."},
            {[&] { x->SetWeighting({"AGE", "s"}); }, "The weighting variable 's' must be a numeric variable."},
            {[&] { x->SetWeighting({"nope"}); }, "Variable 'nope' doesn't exist."},
        };
        // Each call must throw an EException with exactly the expected text; a call that returns
        // is a failure.
        for (const auto& c : variableCases) {
            try {
                c.Call();
                ADD_FAILURE() << "nothing raised: " << c.Message;
            } catch (const Exceptions::EException& e) {
                EXPECT_STREQ(e.what(), c.Message);
            }
        }
        // The dataset's setters apply the same rules; an empty name for the default map variable
        // is refused like an unknown one.
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.SetWeighting({"x"}); }),
                  "Variable 'x' cannot be used as a weight variable because it has weights.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.SetWeighting({"AGE", "d"}); }),
                  "The weighting variable 'd' must be a numeric variable.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.SetWeighting({"zz"}); }), "Variable 'zz' doesn't exist.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.SetDefaultMapVariable("zz"); }),
                  "The dataset doesn't contain a variable named 'zz'.");
        EXPECT_EQ(RaisedMessage<EDatasetError>([&] { dataset.SetDefaultMapVariable(""); }),
                  "The dataset doesn't contain a variable named ''.");
        // The use counts are those of the accepted weightings only.
        EXPECT_EQ(UseCount(dataset, "w"), 1);
        EXPECT_EQ(UseCount(dataset, "AGE"), 1);
        EXPECT_EQ(UseCount(dataset, "d"), 0);
        EXPECT_EQ(x->GetWeighting(), (std::set<std::string>{"AGE"}));
        EXPECT_EQ(dataset.GetWeighting(), (std::set<std::string>{"w"}));

        // Replacing a weighting moves the counts.
        dataset.SetWeighting({"AGE"});
        // w drops to 0 and AGE rises to 2: one count from x and one from the dataset.
        EXPECT_EQ(UseCount(dataset, "w"), 0);
        EXPECT_EQ(UseCount(dataset, "AGE"), 2);
        ASSERT_TRUE(dataset.Save());
    }
    // Every setter of the dataset and of a variable, view settings included, raises the read-only
    // error.
    TDataset readOnly(path, true);
    const std::string message = "Cannot modify a read-only dataset.";
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { readOnly.SetWeighting({"w"}); }), message);
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { readOnly.SetDefaultMapVariable("w"); }), message);
    TVariable* w = readOnly.GetVariable("w");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { w->SetWeighting({"x"}); }), message);
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { w->SetValueColWidth(50); }), message);
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { w->SetTimeDimension(true); }), message);
}

TEST(KVTstatWeighting, TheLoadedWeightingSetAgainChangesNothing) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    {
        TDataset dataset(path, false);
        dataset.GetVariable("x")->SetWeighting({"AGE"});
        ASSERT_TRUE(dataset.Save());
        dataset.GetVariable("x")->SetWeighting({"AGE"});
        // Setting the same set again after the save leaves the state at 0 and does not add another
        // count.
        EXPECT_EQ(dataset.GetImpl().GetState(), 0);
        EXPECT_EQ(UseCount(dataset, "AGE"), 1);
    }
    TDataset readOnly(path, true);
    TVariable* x = readOnly.GetVariable("x");
    ASSERT_EQ(x->GetWeighting(), (std::set<std::string>{"AGE"}));
    // On a read-only dataset, an equal set is accepted without error.
    EXPECT_NO_THROW(x->SetWeighting({"AGE"}));
}

TEST(KVTstatWeighting, TheDatasetsWeightingMakesAWeightVariableByExactName) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    TDataset dataset(path, false);
    // The name is kept exactly as written: 'W'.
    dataset.SetWeighting({"W"});
    // A stored use count of 0 leaves the name in the dataset's weighting alone.
    dataset.GetVariable("w")->GetCommonImpl().GetExtendedVarInfo().DecUsedAsWeightCount();
    // With w's count at 0, only the exact spelling stored in the dataset's weighting counts as a
    // weight; 'w' does not.
    EXPECT_TRUE(dataset.GetImpl().IsUsedAsWeight("W"));
    EXPECT_FALSE(dataset.GetImpl().IsUsedAsWeight("w"));
}

TEST(KVTstatWeighting, DefaultMapVariableIsStoredOnlyWhenItChanges) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    {
        TDataset dataset(path, false);
        dataset.SetDefaultMapVariable("d");
        ASSERT_TRUE(dataset.Save());
        // The same value again after the save leaves the state at 0, so the XML is not stored
        // twice.
        dataset.SetDefaultMapVariable("d");
        EXPECT_EQ(dataset.GetImpl().GetState(), 0);
    }
    EXPECT_EQ(StoredExtDatasetInfo(path), "<ExtDatasetInfo><Map DefaultMapVariable=\"d\"/></ExtDatasetInfo>");
}

TEST(KVTstatWeighting, WeightingsFollowARenamedVariable) {
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    {
        TDataset dataset(path, false);
        dataset.SetWeighting({"w"});
        dataset.SetDefaultMapVariable("AGE");
        dataset.GetVariable("x")->SetWeighting({"w", "AGE"});
        // Renaming w updates both the dataset's weighting and x's weighting to the new name.
        dataset.GetVariable("w")->SetName("weight");
        EXPECT_EQ(dataset.GetWeighting(), (std::set<std::string>{"weight"}));
        EXPECT_EQ(dataset.GetVariable("x")->GetWeighting(), (std::set<std::string>{"AGE", "weight"}));
    }
    // Reopened, the weightings are read from their blocks while the name changes.
    {
        TDataset dataset(path, false);
        // In a second session both renames reach the stored XML without an explicit Save,
        // including the default map variable.
        dataset.GetVariable("AGE")->SetName("years");
        dataset.GetVariable("WEIGHT")->SetName("Wt");
    }
    // The default map variable follows too, so the stored information stays readable.
    EXPECT_EQ(StoredExtDatasetInfo(path), "<ExtDatasetInfo><Weighting><Variables><Variable Name=\"Wt\"/></Variables>"
                                          "</Weighting><Map DefaultMapVariable=\"years\"/></ExtDatasetInfo>");
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetWeighting(), (std::set<std::string>{"Wt"}));
    EXPECT_EQ(reopened.GetVariable("x")->GetWeighting(), (std::set<std::string>{"Wt", "years"}));
    // The count is found through 'wt' without regard to case and is still 2.
    EXPECT_EQ(UseCount(reopened, "wt"), 2);
}

TEST(KVTstatWeighting, StoredElementsKeepWhatTheyDoNotKnow) {
    // A file whose extended information carries content of another writer.
    const std::string datasetInfo =
        "<ExtDatasetInfo Origin=\"other\"><Statistics NeedsUpdate=\"true\"/><Weighting Note=\"n\"/>"
        "<Extra><Deep a=\"1\">text</Deep></Extra><CubeBuilderSetup>setup</CubeBuilderSetup></ExtDatasetInfo>";
    const std::string variableInfo =
        "<ExtVarInf Custom=\"c\"><!--kept--><ViewParams Zoom=\"2\" ValueColWidth=\"60\"/>"
        "<StatOptions Sorting=\"CUSTOM\" Valid=\"FALSE\"><Own/></StatOptions></ExtVarInf>";
    TRawDataset raw;
    // Header: two variables with records in block 1, and header offset 58 pointing to block 2 for
    // the dataset's extended information.
    raw.SetI32(13, 2);
    raw.SetI32(50, 1);
    raw.SetI32(58, 2);
    std::string numeric = RawRecord("v");
    // Offset 115 of record 'v' points its extended information at block 3.
    PutLE(numeric, 115, 3, 4);
    raw.Blocks = {{1, numeric + RawRecord("m")},
                  {2, PackDocumentation(*DocParts::Parse(datasetInfo))},
                  {3, PackDocumentation(*DocParts::Parse(variableInfo))}};
    TTempFolder folder;
    std::string path = folder.Write("rich.KVTstat", raw.Build());
    {
        TDataset dataset(path, false);
        dataset.SetWeighting({"m"});
        dataset.SetDefaultMapVariable("v");
        dataset.GetVariable(0)->SetLabelColWidth(70);
        dataset.GetVariable(0)->GetStatisticsOptions().SetMax(false);
        ASSERT_TRUE(dataset.Save());
    }
    // Unknown attributes, elements and text survive the save; the elements come back in the order
    // shown, with Weighting first and Statistics after Extra.
    EXPECT_EQ(StoredExtDatasetInfo(path),
              "<ExtDatasetInfo Origin=\"other\"><Weighting Note=\"n\"><Variables><Variable Name=\"m\"/>"
              "</Variables></Weighting><Extra><Deep a=\"1\">text</Deep></Extra><Statistics NeedsUpdate=\"true\"/>"
              "<Map DefaultMapVariable=\"v\"/><CubeBuilderSetup>setup</CubeBuilderSetup></ExtDatasetInfo>");
    // Only LabelColWidth and Max are added; the existing ViewParams, StatOptions attributes, the
    // child element and the comment stay.
    EXPECT_EQ(StoredExtVarInf(path, 0),
              "<ExtVarInf Custom=\"c\"><!--kept--><ViewParams Zoom=\"2\" ValueColWidth=\"60\" LabelColWidth=\"70\"/>"
              "<StatOptions Sorting=\"CUSTOM\" Valid=\"FALSE\" Max=\"FALSE\"><Own/></StatOptions></ExtVarInf>");
    // Reading everything back and closing writes nothing.
    const std::string saved = TTempFolder::Read(path);
    {
        TDataset dataset(path, false);
        EXPECT_EQ(dataset.GetWeighting(), (std::set<std::string>{"m"}));
        EXPECT_EQ(dataset.GetVariable(0)->GetLabelColWidth(), 70);
        EXPECT_EQ(UseCount(dataset, "m"), 1);
    }
    // Closing a writable dataset that was only read leaves the file the same byte for byte.
    EXPECT_EQ(TTempFolder::Read(path), saved);
    TDataset reopened(path, true);
    EXPECT_EQ(reopened.GetVariable(0)->GetValueColWidth(), 60);
    EXPECT_EQ(UseCount(reopened, "m"), 1);
}

TEST(KVTstatWeighting, AUseCountTooLowForItsWeightingsIsRefusedBeforeAnyCountChanges) {
    // A count lowered behind the weightings' back stands for a file that
    // stores too low a count.
    TTempFolder folder;
    std::string path = MakeWeightsDataset(folder);
    TDataset dataset(path, false);
    auto lower = [&](const char* name) {
        dataset.GetVariable(name)->GetCommonImpl().GetExtendedVarInfo().DecUsedAsWeightCount();
    };
    // w and AGE each start with a count of 1.
    dataset.SetWeighting({"AGE", "w"});
    lower("w");
    // Replacing the set would drop w below 0, so it is refused before the count of AGE or x
    // changes.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { dataset.SetWeighting({"x"}); }), "UsedAsWeightCount<0.");
    EXPECT_EQ(UseCount(dataset, "AGE"), 1);
    EXPECT_EQ(UseCount(dataset, "x"), 0);
    EXPECT_EQ(dataset.GetWeighting(), (std::set<std::string>{"AGE", "w"}));

    // Two spellings of one name lower its count twice.
    TVariable* x = dataset.GetVariable("x");
    // 'w' and 'W' both count for w, raising it from 0 to 2.
    x->SetWeighting({"w", "W"});
    EXPECT_EQ(UseCount(dataset, "w"), 2);
    lower("w");
    // Clearing needs two decrements from 1, so it is refused; the count stays 1 and the weighting
    // keeps both names.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x->SetWeighting({}); }), "UsedAsWeightCount<0.");
    EXPECT_EQ(UseCount(dataset, "w"), 1);
    EXPECT_EQ(x->GetWeighting(), (std::set<std::string>{"W", "w"}));
}
