/*
 * Tests how the study reader rebuilds variables from studies that the study writer produced. Each
 * test builds a writer-side study with OneDataset and Data, writes and opens it through the
 * fixture, and checks what the reader returns. The checks cover record fields, lookups by ID and
 * index, name rules, and the extended information, statistics options, documentation and
 * categories, which load only when first asked for. Some tests overwrite bytes of the written
 * blocks with PatchBlock or PatchRecord and then reopen, so the reader sees records the writer
 * would not produce. Reading errors surface as EInvalidFile messages, and refused lookups as
 * failed-check texts.
 */
#include "VariableFixture.h"
#include "study/variables/Categories.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/ExtendedVarInfo.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/StatisticsOptionsImpl.h"
#include "study/variables/Missing.h"
#include "study/variables/VariableDocumentation.h"
#include "study/variables/VariableImpl.h"
#include "studywriter/Fixtures.h"
#include "XmlText.h"
#include "foundation/TypeConversion.h"

#include <gtest/gtest.h>

using Dravono::TStatisticsOptions;
using Dravono::TVariable;

TEST_F(VariableTest, CommonRecordFieldsAndTheLabel) {
    TWriterStudy study = OneDataset(1);
    auto& numeric = Data(study).Add(Numeric(7, u"Age"));
    // The label holds multibyte UTF-8, and GetLabel must hand back exactly the same bytes.
    numeric.Label = "Age of the respondent \xE2\x80\x93 years";
    numeric.SourceRecord = 2;
    numeric.StartColumn = 14;
    numeric.Width = 3;
    // The writer's CodeByte comes back through GetByte159, so both name the same record byte.
    numeric.CodeByte = 0xA5;
    // The name uses every punctuation character the name rules allow after the first letter.
    Data(study).Add(FixedString(8, u"a.b_c#d@e$9", 1));
    // Thirty-two UTF-16 units is as long as the name field holds, and the reader still returns all
    // of them.
    Data(study).Add(DynamicString(9, std::u16string(32, u'x')));
    Data(study).Add(Date(10, u"T"));
    Dravono::TDataset& dataset = WriteAndOpen(study);

    TVariable& age = dataset.GetVarAtIndex(0);
    EXPECT_EQ(age.GetID(), 7);
    EXPECT_EQ(age.GetType(), TVariable::NUMERIC);
    EXPECT_EQ(age.GetName().GetValue(), "Age");
    EXPECT_EQ(age.GetLabel().GetValue(), "Age of the respondent \xE2\x80\x93 years");
    EXPECT_EQ(age.GetRecord(), 2);
    EXPECT_EQ(age.GetStartPos(), 14);
    EXPECT_EQ(age.GetWidth(), 3);
    EXPECT_EQ(age.GetByte159(), 0xA5);
    // GetIndex is the variable's position in its dataset, and GetDataset points back to the opened
    // dataset.
    EXPECT_EQ(age.GetIndex(), 0);
    EXPECT_EQ(&age.GetDataset(), &dataset);

    TVariable& code = dataset.GetVarAtIndex(1);
    EXPECT_EQ(code.GetType(), TVariable::FIXED_STRING);
    EXPECT_EQ(code.GetName().GetValue(), "a.b_c#d@e$9");
    EXPECT_EQ(code.GetLabel().GetValue(), "");
    // Not set is reported unchanged.
    EXPECT_EQ(code.GetStartPos(), 2147483647);
    // 2147483647 is the largest signed 32-bit value, the FF FF FF 7F the writer stores for an
    // unset position or width.
    EXPECT_EQ(code.GetWidth(), 2147483647);
    EXPECT_EQ(dataset.GetVarAtIndex(2).GetName().GetValue(), std::string(32, 'x'));
    EXPECT_EQ(dataset.GetVarAtIndex(2).GetType(), TVariable::DYNAMIC_STRING);
    EXPECT_EQ(dataset.GetVarAtIndex(3).GetType(), TVariable::DATE);
    // A date variable that sets no measure reads back as NOMINAL.
    EXPECT_EQ(dataset.GetVarAtIndex(3).GetMeasure(), TVariable::NOMINAL);
}

TEST_F(VariableTest, TheDatasetHandsOutEachKindByIdAndPosition) {
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(11, u"N"));
    Data(study).Add(FixedString(12, u"F", 3));
    Data(study).Add(DynamicString(13, u"D"));
    Data(study).Add(Date(14, u"T"));
    Dravono::TDataset& dataset = WriteAndOpen(study);
    // The typed getters, by ID or by index, return the same object as GetVarAtIndex and GetVar, so
    // the dataset holds one object per variable.
    EXPECT_EQ(&dataset.GetNumericVar(11), &dataset.GetVarAtIndex(0));
    EXPECT_EQ(&dataset.GetFixedStringVarAtIndex(1), &dataset.GetVar(12));
    EXPECT_EQ(&dataset.GetDynamicStringVar(13), &dataset.GetDynamicStringVarAtIndex(2));
    EXPECT_EQ(dataset.GetDateVar(14).GetID(), 14);
    // Kept alive across the FailedCheckText calls below, which read the text of a failed check.
    TCatchFailedChecks checks;
    // ID 12 is the fixed-string variable, so the numeric getter refuses it and names the ID;
    // refusals by position name the index instead.
    EXPECT_NE(FailedCheckText([&] { dataset.GetNumericVar(12); })
                  .find("Tried to call GetNumericVar on a non-numeric variable. ID=12."),
              std::string::npos);
    EXPECT_NE(FailedCheckText([&] { dataset.GetDateVarAtIndex(0); })
                  .find("Tried to call GetDateVar on a non-Date variable. Index=0."),
              std::string::npos);
}

TEST_F(VariableTest, TheStudyHandsOutEachKindByIdFromTheDatasetThatHoldsIt) {
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(11, u"N"));
    StudyWriter::TDataset& second = study.Datasets.emplace_back();
    second.ID = 2;
    second.Add(FixedString(21, u"F", 3));
    second.Add(DynamicString(22, u"D"));
    second.Add(Date(23, u"T"));
    WriteAndOpen(study);
    Dravono::TDataset& other = MStudy->GetDatasetAtIndex(1);
    // Study-level getters search every dataset, so IDs 21 to 23 are found in the second one.
    EXPECT_EQ(&MStudy->GetNumericVar(11), &MStudy->GetDatasetAtIndex(0).GetVarAtIndex(0));
    EXPECT_EQ(&MStudy->GetFixedStringVar(21), &other.GetVarAtIndex(0));
    EXPECT_EQ(&MStudy->GetDynamicStringVar(22), &other.GetVarAtIndex(1));
    // The const overload of GetDateVar returns the same object as the non-const lookups.
    const Dravono::TStudy& constStudy = *MStudy;
    EXPECT_EQ(&constStudy.GetDateVar(23), &other.GetVarAtIndex(2));

    TCatchFailedChecks checks;
    const struct {
        std::function<void()> Call;
        const char* Message;
    } refusals[] = {
        {[&] { MStudy->GetNumericVar(21); }, "Tried to call GetNumericVar on a non-numeric variable. ID=21."},
        {[&] { MStudy->GetFixedStringVar(11); }, "Tried to call GetFixedStringVar on a non-FixedString variable. ID=11."},
        {[&] { MStudy->GetDynamicStringVar(23); },
         "Tried to call GetDynamicStringVar on a non-DynamicString variable. ID=23."},
        {[&] { MStudy->GetDateVar(22); }, "Tried to call GetDateVar on a non-Date variable. ID=22."},
        {[&] { MStudy->GetDateVar(99); }, "There is no variable with ID='99'."},
    };
    // Each message is matched as a substring and streamed on failure, so a failing case names
    // itself.
    for (const auto& refusal : refusals)
        EXPECT_NE(FailedCheckText(refusal.Call).find(refusal.Message), std::string::npos) << refusal.Message;
    // For an unknown ID this getter's failure text is checked only for the name of the study-level
    // method that refused it.
    EXPECT_NE(FailedCheckText([&] { MStudy->GetNumericVar(99); }).find("TStudyImpl::GetNumericVar"), std::string::npos);
}

TEST_F(VariableTest, TheLabelIsReadOnceAndABlockIdOfZeroOrLessIsNoLabel) {
    TWriterStudy study = OneDataset(1);
    Data(study).Add(Numeric(1, u"A")).Label = "before";
    Data(study).Add(Numeric(2, u"B")).Label = "unused";
    Dravono::TDataset& dataset = WriteAndOpen(study);
    EXPECT_EQ(dataset.GetVarAtIndex(0).GetLabel().GetValue(), "before");
    // The label block is overwritten after the first read, yet the same variable still returns
    // "before", so the label was read once and kept.
    PatchBlock("dataset0.var0.label", 0, 'X', 1);
    EXPECT_EQ(dataset.GetVarAtIndex(0).GetLabel().GetValue(), "before");

    // Offset 127 of a variable record is its label block ID (4 in the writer's byte test). Writing
    // 0x80000000 makes it the most negative 32-bit value, which reads as no label.
    PatchRecord(1, 127, 0x80000000u, 4);
    EXPECT_EQ(Reopen().GetVarAtIndex(1).GetLabel().GetValue(), "");
}

TEST_F(VariableTest, NamesFollowTheNameRules) {
    struct TNameCase {
        std::u16string Name;
        std::string Message;  // "" when accepted
    };
    const TNameCase cases[] = {
        {u"V1", ""},
        {u"a0._#@$", ""},
        {u"", "Name must at least contain one character."},
        {u"1abc", "The first character in the name must be one of the following: [a-z,A-Z]."},
        {u"_abc", "The first character in the name must be one of the following: [a-z,A-Z]."},
        {u"a b", "Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$]."},
        {u"a-b", "Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$]."},
        {u"caf\u00e9", "Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$]."},
        {u"\u00c4rger", "The first character in the name must be one of the following: [a-z,A-Z]."},
    };
    // Every case writes a fresh study. The writer stores any name, and the reader checks the rules
    // only when it creates the variable, where CreationError returns "" if nothing is thrown.
    for (const TNameCase& c : cases) {
        TWriterStudy study = OneDataset(0);
        Data(study).Add(Numeric(1, c.Name));
        Write(study);
        EXPECT_EQ(CreationError(), c.Message);
    }
    // 32 units fill the field without a terminator; the dataset reads no more.
    TWriterStudy study = OneDataset(0);
    // The name field starts at record offset 63, so 32 units fill bytes 63 to 126. The four bytes
    // patched at 127, the label block ID, lie just past it, and the name still reads as exactly 32
    // units.
    Data(study).Add(Numeric(1, std::u16string(32, u'N')));
    Write(study);
    PatchRecord(0, 127, 0, 4);
    EXPECT_EQ(Reopen().GetVarAtIndex(0).GetName().GetValue(), std::string(32, 'N'));
}

TEST_F(VariableTest, ExtendedInformationAndStatisticsOptionsLoadOnFirstUse) {
    TWriterStudy study = OneDataset(1);
    auto& weighted = Data(study).Add(Numeric(1, u"Income"));
    // The block mixes known values with an unknown attribute (Other), an unknown element (Unknown)
    // and a weight count of -1, so that both the values read and the element written back can be
    // checked.
    weighted.ExtendedInfo = StudyWriter::XmlBlock(R"(<ExtVarInf IsTemporal="true" Other="kept">
          <ViewParams ValueColWidth="5" LabelColWidth="1000"/>
          <Weighting UsedAsWeightCount="-1"><Vars><Var ID="3"/><Var ID="2"/></Vars></Weighting>
          <Unknown/>
          <StatOptions Weighted="false" Frequencies="FALSE" Sorting="N_DESCENDING" StdDev="FALSE" MeanWeighted="FALSE"/>
        </ExtVarInf>)");
    Data(study).Add(Numeric(2, u"Weight1"));
    auto& weight = Data(study).Add(Numeric(3, u"Weight2"));
    weight.ExtendedInfo = StudyWriter::XmlBlock("<ExtVarInf><Weighting UsedAsWeightCount=\"3\"/></ExtVarInf>");
    Dravono::TDataset& dataset = WriteAndOpen(study);

    TVariable& income = dataset.GetVarAtIndex(0);
    EXPECT_TRUE(income.IsTemporal());
    EXPECT_EQ(income.GetValueColWidth(), 5);
    EXPECT_EQ(income.GetLabelColWidth(), 1000);
    // The stored order is 3 then 2, but GetWeighting returns an ordered set.
    EXPECT_EQ(income.GetWeighting(), (std::set<int>{2, 3}));
    // A UsedAsWeightCount of -1 reads as not a weight, while the second variable's 3 reads as one.
    EXPECT_FALSE(income.IsUsedAsWeight());
    const TStatisticsOptions& options = income.GetStatisticsOptions();
    EXPECT_TRUE(options.GetWeighted());
    EXPECT_FALSE(options.GetFrequencies());
    // MissingAtEnd and Mean are absent from StatOptions and take their default of true.
    EXPECT_TRUE(options.GetMissingAtEnd());
    EXPECT_EQ(options.GetSorting(), TStatisticsOptions::N_DESCENDING);
    EXPECT_FALSE(options.GetStdDev());
    EXPECT_FALSE(options.GetMeanWeighted());
    EXPECT_TRUE(options.GetMean());

    // What reading did not know comes first; the known values follow.
    EXPECT_EQ(Line(income.GetVarImpl().GetExtendedVarInfo().GetElement()),
              "<ExtVarInf Other=\"kept\" IsTemporal=\"TRUE\"><Unknown/>"
              "<ViewParams ValueColWidth=\"5\" LabelColWidth=\"1000\"/>"
              "<Weighting><Vars><Var ID=\"3\"/><Var ID=\"2\"/></Vars></Weighting>"
              "<StatOptions Frequencies=\"FALSE\" Sorting=\"N_DESCENDING\" StdDev=\"FALSE\" MeanWeighted=\"FALSE\"/>"
              "</ExtVarInf>");

    // Index 2 is Weight2, whose block has only the weight count.
    TVariable& second = dataset.GetVarAtIndex(2);
    EXPECT_TRUE(second.IsUsedAsWeight());
    EXPECT_TRUE(second.GetWeighting().empty());
    // Nothing else was stored, so the element keeps its single Weighting element and count
    // unchanged.
    EXPECT_EQ(Line(second.GetVarImpl().GetExtendedVarInfo().GetElement()),
              "<ExtVarInf><Weighting UsedAsWeightCount=\"3\"/></ExtVarInf>");

    // Without a block: the defaults, and nothing to write.
    TVariable& plain = dataset.GetVarAtIndex(1);
    EXPECT_FALSE(plain.IsTemporal());
    // Without a block, the column widths are 40 and 90; the next test shows these are the defaults
    // that are left out on writing.
    EXPECT_EQ(plain.GetValueColWidth(), 40);
    EXPECT_EQ(plain.GetLabelColWidth(), 90);
    EXPECT_FALSE(plain.IsUsedAsWeight());
    EXPECT_EQ(plain.GetStatisticsOptions().GetSorting(), TStatisticsOptions::VALUE_ASCENDING);
    // A variable stored without extended information has no element to write back.
    EXPECT_EQ(plain.GetVarImpl().GetExtendedVarInfo().GetElement(), nullptr);
}


TEST_F(VariableTest, WhatAVariableDoesNotStoreIsAnsweredWithoutLoadingIt) {
    TWriterStudy study = OneDataset(1);
    auto& documented = Data(study).Add(Numeric(1, u"Documented"));
    documented.Documentation = StudyWriter::XmlBlock("<VarDoc><Text>Asked of everyone</Text></VarDoc>");
    documented.Categories = StudyWriter::XmlBlock("<Categories><Category Value=\"1\" Label=\"yes\"/></Categories>");
    Data(study).Add(Numeric(2, u"Plain"));
    Data(study).Add(Numeric(3, u"Other"));
    Dravono::TDataset& dataset = WriteAndOpen(study);

    // HasStored* are asked on a const variable, so the answer must come without creating the
    // parts.
    const auto& with = static_cast<const Dravono::TNumericVar&>(dataset.GetVarAtIndex(0));
    EXPECT_TRUE(with.HasStoredDocumentation());
    EXPECT_TRUE(with.HasStoredCategories());

    auto& plain = static_cast<Dravono::TNumericVar&>(dataset.GetVarAtIndex(1));
    EXPECT_FALSE(plain.HasStoredDocumentation());
    EXPECT_FALSE(plain.HasStoredCategories());
    EXPECT_FALSE(plain.HasGeoMap());
    EXPECT_FALSE(plain.IsGeographical());
    // Still nothing loaded; once loaded, the loaded parts answer.
    EXPECT_FALSE(plain.HasStoredCategories());
    // GetCategories creates an empty category set, and from then on HasStoredCategories reports
    // true even though nothing was stored.
    EXPECT_EQ(plain.GetCategories().Count(), 0);
    EXPECT_TRUE(plain.HasStoredCategories());
    plain.GetDocumentation();
    EXPECT_TRUE(plain.HasStoredDocumentation());

    // Reads share the defaults; asking for options to change makes the
    // variable its own, which later reads see.
    const TVariable& other = dataset.GetVarAtIndex(2);
    const TVariable& reading = plain;
    // Through const references, two variables without options share one default object.
    EXPECT_EQ(&reading.GetStatisticsOptions(), &other.GetStatisticsOptions());
    // The non-const overload gives this variable its own object, and later const reads of it
    // return that object, not the shared one.
    TStatisticsOptions& own = plain.GetStatisticsOptions();
    EXPECT_NE(&own, &other.GetStatisticsOptions());
    EXPECT_EQ(&reading.GetStatisticsOptions(), &own);
    EXPECT_EQ(own.GetSorting(), TStatisticsOptions::VALUE_ASCENDING);
}
TEST_F(VariableTest, AVariableIsAWeightWhenItsDatasetNamesIt) {
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(1, u"Weight"));
    Data(study).Add(Numeric(2, u"Other"));
    StudyWriter::TExtendedInfo info;
    info.Weighting = {1};
    // Here the weight is named only in the dataset's extended information, not in the variable's
    // own.
    Data(study).ExtendedInfo = StudyWriter::ExtendedDatasetInfo(info);
    Dravono::TDataset& dataset = WriteAndOpen(study);
    EXPECT_TRUE(dataset.GetVarAtIndex(0).IsUsedAsWeight());
    EXPECT_FALSE(dataset.GetVarAtIndex(1).IsUsedAsWeight());
}

TEST_F(VariableTest, ExtendedInformationThatIsOnlyDefaultsWritesNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"<ExtVarInf IsTemporal=\"FALSE\"/>", "(null)"},
        {"<ExtVarInf>\n<ViewParams ValueColWidth=\"40\" LabelColWidth=\"90\"/>\n</ExtVarInf>", "(null)"},
        {"<ExtVarInf><ViewParams ValueColWidth=\"41\"/></ExtVarInf>",
         "<ExtVarInf><ViewParams ValueColWidth=\"41\" LabelColWidth=\"90\"/></ExtVarInf>"},
        {"<ExtVarInf><ViewParams Zoom=\"2\" LabelColWidth=\"90\"/></ExtVarInf>",
         "<ExtVarInf><ViewParams Zoom=\"2\"/></ExtVarInf>"},
        {"<ExtVarInf><Weighting UsedAsWeightCount=\"many\"/><StatOptions/></ExtVarInf>", "(null)"},
        {"<ExtVarInf><StatOptions Weighted=\"TRUE\" Sorting=\"n_descending\"/></ExtVarInf>",
         "<ExtVarInf><StatOptions Sorting=\"n_descending\"/></ExtVarInf>"},
    };
    for (const auto& [stored, written] : cases) {
        TWriterStudy study = OneDataset(0);
        Data(study).Add(Numeric(1, u"V")).ExtendedInfo = StudyWriter::XmlBlock(stored);
        TVariable& variable = WriteAndOpen(study).GetVarAtIndex(0);
        // In every case the sorting reads as VALUE_ASCENDING, even for n_descending.
        EXPECT_EQ(variable.GetStatisticsOptions().GetSorting(), TStatisticsOptions::VALUE_ASCENDING);
        EXPECT_EQ(Line(variable.GetVarImpl().GetExtendedVarInfo().GetElement()), written) << stored;
    }
}

TEST_F(VariableTest, BadExtendedInformationFailsTheGetterThatLoadsIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"<ExtVarInf><ViewParams ValueColWidth=\"4\"/></ExtVarInf>", "Column width(4) out of bounds."},
        {"<ExtVarInf><ViewParams LabelColWidth=\"1001\"/></ExtVarInf>", "Column width(1001) out of bounds."},
        {"<ExtVarInf><Weighting><Vars><Var ID=\"9\"/></Vars></Weighting></ExtVarInf>",
         "The dataset doesn't contain a variable with ID '9'."},
        {"<ExtVarInf><Weighting><Vars><Var ID=\"2\"/></Vars></Weighting></ExtVarInf>",
         "The weighting variable '2' must be a numeric variable."},
        {"<VarDoc/>", "Expected 'ExtVarInf' element, got 'VarDoc' element."},
    };
    for (const auto& [stored, message] : cases) {
        TWriterStudy study = OneDataset(0);
        Data(study).Add(Numeric(1, u"V")).ExtendedInfo = StudyWriter::XmlBlock(stored);
        Data(study).Add(DynamicString(2, u"S"));
        TVariable& variable = WriteAndOpen(study).GetVarAtIndex(0);
        // The second call throws the same message, so a failed load is not remembered as loaded.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_EQ(InvalidFileMessage([&] { variable.IsTemporal(); }), message);
    }
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(1, u"V")).ExtendedInfo =
        StudyWriter::XmlBlock("<ExtVarInf><ViewParams ValueColWidth=\"wide\"/></ExtVarInf>");
    // A width that is not a number fails in type conversion, not as EInvalidFile.
    EXPECT_THROW(WriteAndOpen(study).GetVarAtIndex(0).GetValueColWidth(), TypeConversion::ETypeConversionError);
}

TEST_F(VariableTest, StatisticsOptionsCopiesAndUnreadOptions) {
    TWriterStudy study = OneDataset(0);
    Data(study).Add(Numeric(1, u"Read")).ExtendedInfo = StudyWriter::XmlBlock(
        "<ExtVarInf><StatOptions Keep=\"1\" Mean=\"FALSE\" Valid=\"TRUE\" Sorting=\"WN_ASCENDING\"/></ExtVarInf>");
    Data(study).Add(Numeric(2, u"Unread")).ExtendedInfo =
        StudyWriter::XmlBlock("<ExtVarInf><StatOptions Valid=\"TRUE\" Min=\"no\"/></ExtVarInf>");
    Dravono::TDataset& dataset = WriteAndOpen(study);

    // A copy reads its source first and rebuilds the same element.
    TStatisticsOptions copy(dataset.GetVarAtIndex(0).GetStatisticsOptions());
    EXPECT_FALSE(copy.GetMean());
    EXPECT_TRUE(copy.GetValid());
    EXPECT_EQ(copy.GetSorting(), TStatisticsOptions::WN_ASCENDING);
    const char* expected = "<StatOptions Keep=\"1\" Sorting=\"WN_ASCENDING\" Mean=\"FALSE\"/>";
    EXPECT_EQ(Line(copy.GetImpl()->GetElement()), expected);
    TStatisticsOptions& stored = dataset.GetVarAtIndex(0).GetStatisticsOptions();
    EXPECT_EQ(Line(stored.GetImpl()->GetElement()), expected);
    // Two calls return the same element pointer, so the stored options keep one element rather
    // than building a new one on each call.
    EXPECT_EQ(stored.GetImpl()->GetElement(), stored.GetImpl()->GetElement());

    // Options never read are written back exactly as stored.
    EXPECT_EQ(Line(dataset.GetVarAtIndex(1).GetVarImpl().GetExtendedVarInfo().GetElement()),
              "<ExtVarInf><StatOptions Valid=\"TRUE\" Min=\"no\"/></ExtVarInf>");
}

TEST_F(VariableTest, TheStudyOfEveryVariableKindReadsBack) {
    Dravono::TDataset& dataset = WriteAndOpen(StudyWriter::VariableKindsStudy());
    ASSERT_EQ(dataset.VarCount(), 6);
    Dravono::TNumericVar& region = dataset.GetNumericVar(1);
    std::vector<double> values;
    region.GetData(values);
    // The sixth case reads as system-missing.
    EXPECT_EQ(values, (std::vector<double>{1, 2, 3, 4, 1, GetSysMissing(), 2}));
    EXPECT_TRUE(region.IsMissing(9));
    // Category value "4" is level 3, and that level's label is "Town".
    EXPECT_EQ(region.GetCategories().GetLevel("4"), 3);
    EXPECT_EQ(region.GetCategories().GetLevelDescriptions().GetLabel(3).GetValue(), "Town");
    EXPECT_EQ(region.GetWeighting(), (std::set<int>{2}));
    EXPECT_EQ(region.GetDocumentation().GetIntrvInstr().GetValue(), "Show card 3.");
    EXPECT_TRUE(dataset.GetVar(2).IsUsedAsWeight());
    // 1200000 is both a stored value and a missing code; GetData returns it as stored, and
    // IsMissing reports it.
    EXPECT_EQ(dataset.GetNumericVar(3).GetData(2), 1200000);
    EXPECT_TRUE(dataset.GetNumericVar(3).IsMissing(1200000));
    EXPECT_TRUE(dataset.GetFixedStringVar(4).IsMissing("XX"));
    EXPECT_EQ(dataset.GetDynamicStringVar(5).GetData(2).GetValue(), "Too many questions about money.");
    // The date reads back as the leap day 2004-02-29.
    EXPECT_EQ(dataset.GetDateVar(6).GetData(4).ToString(), "2004-02-29");
}
