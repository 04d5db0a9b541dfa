/*
 * Tests the methodology part: sixteen linked-text fields, a Sampling list and a DataCollectors
 * list read from a Methodology element and written back. Reading takes the first child of each
 * field name, so the input order does not matter. What reading leaves behind, such as a foreign
 * element, a second TimeMethod or a field child with its own attribute, stays in front. The fields
 * follow in table order: DataCollectors, Frequency, Sampling, then Deviations through StudyClass.
 * Setters always notify, and the built element is cached between reads.
 */
#include "DocumentationSupport.h"

#include "study/docs/MethodologyImpl.h"

using namespace DocTest;

namespace {

// Element names of the sixteen linked-text fields. From index 2 on, this is also the order in
// which they are written.
const char* const Names[] = {"TimeMethod",  "Frequency",     "Deviations",     "CollMethod",     "ResearchInstrument",
                             "Sources",     "CollSituation", "MinLossActions", "CtrlOps",        "Weighting",
                             "CleaningOps", "Notes",         "ResponseRate",   "SamplingErrEst", "DataAppraisal",
                             "StudyClass"};

// The children go in reversed so that reading must find each field by name, not by position.
TEST(Methodology, EveryFieldIsReadAndWrittenInTableOrderBehindTheLeftover) {
    // The children in reverse table order, with foreign content in between.
    std::string xml = "<Methodology Own=\"o\">";
    for (int i = 15; i >= 0; --i)
        xml += std::string("<") + Names[i] + ">" + Names[i] + " text</" + Names[i] + ">";
    xml += "<Sampling Lost=\"x\">s1</Sampling><Foreign/><Sampling>s2</Sampling><Sampling>s3<ExtLink URI=\"u\"/>"
           "</Sampling><DataCollectors><DataCollector Name=\"Field\" Affiliation=\"Inst\"/></DataCollectors>"
           "<TimeMethod>second time method</TimeMethod></Methodology>";
    TOwner owner;
    Dravono::TMethodology methodology(new DravonoImpl::TMethodologyImpl(&owner, Element(xml)));

    EXPECT_EQ(methodology.GetTimeMethod().GetText().GetValue(), "TimeMethod text");
    EXPECT_EQ(methodology.GetFrequency().GetText().GetValue(), "Frequency text");
    EXPECT_EQ(methodology.GetDeviations().GetText().GetValue(), "Deviations text");
    EXPECT_EQ(methodology.GetCollectionMethod().GetText().GetValue(), "CollMethod text");
    EXPECT_EQ(methodology.GetResearchInstrument().GetText().GetValue(), "ResearchInstrument text");
    EXPECT_EQ(methodology.GetSources().GetText().GetValue(), "Sources text");
    EXPECT_EQ(methodology.GetCollectionSituation().GetText().GetValue(), "CollSituation text");
    EXPECT_EQ(methodology.GetMinimizeLossActions().GetText().GetValue(), "MinLossActions text");
    EXPECT_EQ(methodology.GetControlOperations().GetText().GetValue(), "CtrlOps text");
    EXPECT_EQ(methodology.GetWeighting().GetText().GetValue(), "Weighting text");
    EXPECT_EQ(methodology.GetCleaningOperations().GetText().GetValue(), "CleaningOps text");
    EXPECT_EQ(methodology.GetNotes().GetText().GetValue(), "Notes text");
    EXPECT_EQ(methodology.GetResponseRate().GetText().GetValue(), "ResponseRate text");
    EXPECT_EQ(methodology.GetSamplingErrorEstimates().GetText().GetValue(), "SamplingErrEst text");
    EXPECT_EQ(methodology.GetDataAppraisal().GetText().GetValue(), "DataAppraisal text");
    EXPECT_EQ(methodology.GetStudyClass().GetText().GetValue(), "StudyClass text");
    ASSERT_EQ(methodology.GetSampling().Count(), 3);
    EXPECT_EQ(methodology.GetSampling().Get(2).GetLink().GetURI().GetValue(), "u");
    EXPECT_EQ(methodology.GetDataCollectors().Get(0).Affiliation.GetValue(), "Inst");

    // The second TimeMethod stays where it was, and the first one's text goes into it.
    std::string expected = "<Methodology Own=\"o\"><Foreign/><TimeMethod>TimeMethod text</TimeMethod>"
                           "<DataCollectors><DataCollector Name=\"Field\" Affiliation=\"Inst\"/></DataCollectors>"
                           "<Frequency>Frequency text</Frequency><Sampling>s1</Sampling><Sampling>s2</Sampling>"
                           "<Sampling>s3<ExtLink URI=\"u\"/></Sampling>";
    // Starts at 2 because TimeMethod and Frequency already appear earlier in the expected text.
    // Sampling's Lost attribute is gone there too.
    for (int i = 2; i < 16; ++i)
        expected += std::string("<") + Names[i] + ">" + Names[i] + " text</" + Names[i] + ">";
    expected += "</Methodology>";
    EXPECT_EQ(Text(methodology.GetImpl()->GetElement()), expected);
    EXPECT_EQ(owner.Notices, 0);
}

// TimeMethod keeps its place ahead of X because its Lang attribute remains after reading, and the
// text goes back into that child. The empty DataCollectors list writes nothing.
TEST(Methodology, ALinkedTextChildWithForeignContentKeepsItsPlace) {
    TOwner owner;
    Dravono::TMethodology methodology(new DravonoImpl::TMethodologyImpl(
        &owner, Element(R"(<Methodology><TimeMethod Lang="en">t</TimeMethod><X/><Frequency>f</Frequency>)"
                        R"(<DataCollectors/></Methodology>)")));
    EXPECT_EQ(Text(methodology.GetImpl()->GetElement()),
              R"(<Methodology><TimeMethod Lang="en">t</TimeMethod><X/><Frequency>f</Frequency></Methodology>)");
}

// A new methodology has no element (nullptr). Setting a field to its own value still notifies (1).
// Four setters give four notices, and two reads in a row return the same built element. The empty
// affiliation is left out of the DataCollector row.
TEST(Methodology, SettersAlwaysNotifyAndRebuild) {
    TOwner owner;
    Dravono::TMethodology methodology(new DravonoImpl::TMethodologyImpl(&owner));
    EXPECT_FALSE(methodology.HasContent());
    EXPECT_EQ(methodology.GetImpl()->GetElement(), nullptr);
    methodology.SetTimeMethod(methodology.GetTimeMethod());
    EXPECT_EQ(owner.Notices, 1);
    methodology.SetStudyClass(Dravono::TLinkedText("class"));
    XML::TElement* built = methodology.GetImpl()->GetElement();
    EXPECT_EQ(methodology.GetImpl()->GetElement(), built);
    Dravono::TDataCollectors collectors;
    collectors.Add({"Agency", "AG", ""});
    methodology.SetDataCollectors(collectors);
    Dravono::TLinkedTextList sampling;
    sampling.Add(Dravono::TLinkedText("random"));
    methodology.SetSampling(sampling);
    EXPECT_EQ(Text(methodology.GetImpl()->GetElement()),
              R"(<Methodology><DataCollectors><DataCollector Name="Agency" Abbreviation="AG"/></DataCollectors>)"
              R"(<Sampling>random</Sampling><StudyClass>class</StudyClass></Methodology>)");
    EXPECT_EQ(owner.Notices, 4);
}

// The constructor accepts only a Methodology element, and the message names both elements and the
// function.
TEST(Methodology, ConstructorChecks) {
    TCatchFailedChecks checks;
    TOwner owner;
    auto wrong = Parse("<Method/>");
    EXPECT_NE(FailedCheckText([&] { DravonoImpl::TMethodologyImpl impl(&owner, wrong.get()); })
                  .find("Element->GetName()==\"Methodology\"\nExpected 'Methodology' element, got 'Method' element.\n"
                        "Function=TMethodologyImpl::TMethodologyImpl"),
              std::string::npos);
}

} // namespace
