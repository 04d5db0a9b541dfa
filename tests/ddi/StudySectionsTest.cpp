// The study description's sections after its citation: study information
// with its summary description, method, data access and other study
// materials, written from study descriptions through the study-file reader.

#include "DdiFixture.h"

namespace {

struct TCase {
    const char* StudyDesc;  // the content of StudyDesc
    const char* Path;       // below the codeBook
    const char* Expected;   // "" when the element is absent
};

} // namespace

class DdiStudySectionsTest : public DdiTestBase {
protected:
    // The array is taken by reference so that N is deduced and the whole table can be walked with
    // a range-for, with no separate size to keep in step.
    template <std::size_t N>
    void Check(const TCase (&cases)[N]) {
        for (const TCase& c : cases) {
            // Check wraps each row's content in its StudyDesc element, so rows hold only the inner
            // markup. Build runs again for every row, so each expectation is checked against a
            // document built from that row alone.
            Build("", std::string("<StudyDesc>") + c.StudyDesc + "</StudyDesc>");
            // At returns the element at the path below the codeBook as markup, or an empty string
            // when it is missing. Streaming StudyDesc names the input row on failure.
            EXPECT_EQ(At(c.Path), c.Expected) << c.StudyDesc;
        }
    }
};

// A keyword with a vocabulary but no text writes no keyword, yet the empty subject element is
// still written. An empty Scope writes no stdyInfo at all.
TEST_F(DdiStudySectionsTest, StudyInformation) {
    // Keywords under Scope become keyword elements that carry vocab. Keywords under Topics become
    // topcClas elements that carry vocabURI. Both sit inside one subject element, ahead of
    // abstract and notes.
    const TCase cases[] = {
        {"<Scope><Keywords><kw Vocab=\"V\"/></Keywords></Scope>", "stdyDscr/stdyInfo",
         "<stdyInfo><subject/></stdyInfo>"},
        {"<Scope><Keywords><kw Text=\"k\" Vocab=\"V\"/></Keywords><Topics><Keywords><kw Text=\"t\" VocabURI=\"u\"/>"
         "</Keywords></Topics><Abstract>About</Abstract><Notes>N</Notes></Scope>",
         "stdyDscr/stdyInfo",
         "<stdyInfo><subject><keyword vocab=\"V\">k</keyword><topcClas vocabURI=\"u\">t</topcClas></subject>"
         "<abstract>About</abstract><notes>N</notes></stdyInfo>"},
        {"<Scope><SumDataDesc><DataKind>Survey</DataKind></SumDataDesc></Scope>", "stdyDscr/stdyInfo",
         "<stdyInfo><sumDscr><dataKind>Survey</dataKind></sumDscr></stdyInfo>"},
        {"<Scope/>", "stdyDscr/stdyInfo", ""},
    };
    // The last row shows that an empty Scope leaves stdyInfo out entirely, where the first row
    // still produced an element.
    Check(cases);
}

TEST_F(DdiStudySectionsTest, SummaryDescription) {
    // Date parts are joined with zero padding and missing parts are left off. For example, y=2004
    // m=3 d=15 gives 2004-03-15, and y=2004 m=6 gives 2004-06. The second TimeSpan has only an
    // EndDate, so it adds nothing after the single timePrd.
    const TCase cases[] = {
        // A start alone is a single date; start and end make two elements, the cycle on both; an end alone is nothing.
        {"<Scope><SumDataDesc><TimePeriods><TimeSpans><TimeSpan><StartDate y=\"2004\"/></TimeSpan>"
         "<TimeSpan><EndDate y=\"2005\"/></TimeSpan></TimeSpans></TimePeriods>"
         "<CollDates><TimeSpans><TimeSpan Cycle=\"w1\"><StartDate y=\"2004\" m=\"3\" d=\"15\"/><EndDate y=\"2004\" "
         "m=\"6\"/></TimeSpan></TimeSpans></CollDates></SumDataDesc></Scope>",
         "stdyDscr/stdyInfo/sumDscr",
         "<sumDscr><timePrd date=\"2004\" event=\"single\"/>"
         "<collDate date=\"2004-03-15\" event=\"start\" cycle=\"w1\"/>"
         "<collDate date=\"2004-06\" event=\"end\" cycle=\"w1\"/></sumDscr>"},
        {"<Scope><SumDataDesc><Countries><Country Name=\"Norway\" Abbreviation=\"NO\"/><Country Abbreviation=\"SE\"/>"
         "</Countries><GeoCoverage>North</GeoCoverage><GeoUnit>Municipality</GeoUnit><AnalysisUnit>Person"
         "</AnalysisUnit><Universe>Adults</Universe><Universe>Residents<ExtLink URI=\"http://u\"/></Universe>"
         "</SumDataDesc></Scope>",
         "stdyDscr/stdyInfo/sumDscr",
         "<sumDscr><nation abbr=\"NO\">Norway</nation><nation abbr=\"SE\"/><geogCover>North</geogCover>"
         "<geogUnit>Municipality</geogUnit><anlyUnit>Person</anlyUnit><universe>Adults</universe>"
         "<universe>Residents<ExtLink URI=\"http://u\"/></universe></sumDscr>"},
    };
    // In the second row, a country's Name becomes the nation text and its Abbreviation becomes
    // abbr. A country without a name still writes an empty nation that carries abbr. An ExtLink
    // inside a Universe is copied through as it stands.
    Check(cases);
}

TEST_F(DdiStudySectionsTest, Method) {
    // A single field still creates every wrapper it belongs to. ResponseRate alone gives anlyInfo,
    // and Sources alone gives both dataColl and sources. StudyClass sits directly under method.
    const TCase cases[] = {
        {"<Methodology><ResponseRate>62</ResponseRate></Methodology>", "stdyDscr/method",
         "<method><anlyInfo><respRate>62</respRate></anlyInfo></method>"},
        {"<Methodology><Sources>Register</Sources></Methodology>", "stdyDscr/method",
         "<method><dataColl><sources><dataSrc>Register</dataSrc></sources></dataColl></method>"},
        {"<Methodology><StudyClass>Public</StudyClass></Methodology>", "stdyDscr/method",
         "<method><stdyClas>Public</stdyClas></method>"},
        {"<Methodology><TimeMethod>a</TimeMethod><DataCollectors><DataCollector Name=\"RSO\" Abbreviation=\"R\" "
         "Affiliation=\"M\"/></DataCollectors><Frequency>b</Frequency><Sampling>c</Sampling><Sampling>d</Sampling>"
         "<Deviations>e</Deviations><CollMethod>f</CollMethod><ResearchInstrument>g</ResearchInstrument>"
         "<Sources>h</Sources><CollSituation>i</CollSituation><MinLossActions>j</MinLossActions><CtrlOps>k</CtrlOps>"
         "<Weighting>l</Weighting><CleaningOps>m</CleaningOps><Notes>n</Notes><ResponseRate>o</ResponseRate>"
         "<SamplingErrEst>p</SamplingErrEst><DataAppraisal>q</DataAppraisal><StudyClass>r</StudyClass>"
         "</Methodology>",
         "stdyDscr/method",
         "<method><dataColl><timeMeth>a</timeMeth><dataCollector abbr=\"R\" affiliation=\"M\">RSO</dataCollector>"
         "<frequenc>b</frequenc><sampProc>c</sampProc><sampProc>d</sampProc><deviat>e</deviat><collMode>f</collMode>"
         "<resInstru>g</resInstru><sources><dataSrc>h</dataSrc></sources><collSitu>i</collSitu><actMin>j</actMin>"
         "<ConOps>k</ConOps><weight>l</weight><cleanOps>m</cleanOps></dataColl><notes>n</notes>"
         "<anlyInfo><respRate>o</respRate><EstSmpErr>p</EstSmpErr><dataAppr>q</dataAppr></anlyInfo>"
         "<stdyClas>r</stdyClas></method>"},
    };
    // In the full row, repeated Sampling elements each become a sampProc. The Methodology Notes
    // come out between dataColl and anlyInfo, not inside either of them.
    Check(cases);
}

TEST_F(DdiStudySectionsTest, DataAccess) {
    // Availability's Media attribute becomes setAvail's media. Each StorageLoc URI becomes an
    // accsPlac, written ahead of the other availability fields.
    const TCase cases[] = {
        {"<AccessConditions><Availability Media=\"CD\"/></AccessConditions>", "stdyDscr/dataAccs",
         "<dataAccs><setAvail media=\"CD\"/></dataAccs>"},
        {"<AccessConditions><Availability><StorageLocations><StorageLoc URI=\"http://a\"/></StorageLocations>"
         "<OrigArchive>o</OrigArchive><Status>s</Status><Extent>e</Extent><Completeness>c</Completeness>"
         "<FileCount>2</FileCount><Notes>n</Notes></Availability></AccessConditions>",
         "stdyDscr/dataAccs",
         "<dataAccs><setAvail><accsPlac URI=\"http://a\"/><origArch>o</origArch><avlStatus>s</avlStatus>"
         "<collSize>e</collSize><complete>c</complete><fileQnty>2</fileQnty><notes>n</notes></setAvail></dataAccs>"},
        // Required defaults to yes; a stored FALSE says no.
        {"<AccessConditions><UseStmt><ConfDecl><AccessPerm FormNumber=\"F1\" URI=\"http://f\"><Text>Sign  </Text>"
         "</AccessPerm></ConfDecl><SpecialPerm><AccessPerm Required=\"FALSE\"/></SpecialPerm></UseStmt>"
         "</AccessConditions>",
         "stdyDscr/dataAccs/useStmt",
         "<useStmt><confDec required=\"yes\" formNo=\"F1\" URI=\"http://f\">Sign</confDec>"
         "<specPerm required=\"no\"/></useStmt>"},
        {"<AccessConditions><UseStmt><Contacts><Contact Name=\"Desk\" EMail=\"d@x\"/></Contacts></UseStmt>"
         "<Notes>N</Notes></AccessConditions>",
         "stdyDscr/dataAccs",
         "<dataAccs><useStmt><contact email=\"d@x\">Desk</contact></useStmt><notes>N</notes></dataAccs>"},
        {"<AccessConditions><UseStmt><Restrictions>r</Restrictions><CitationReq>c</CitationReq><DepositReq>d"
         "</DepositReq><Conditions>o</Conditions><Disclaimer>x</Disclaimer></UseStmt></AccessConditions>",
         "stdyDscr/dataAccs/useStmt",
         "<useStmt><restrctn>r</restrctn><citReq>c</citReq><deposReq>d</deposReq><conditions>o</conditions>"
         "<disclaimer>x</disclaimer></useStmt>"},
    };
    // The AccessPerm Text "Sign  " is written as "Sign", with its trailing blanks trimmed.
    // FormNumber becomes formNo. The AccessConditions Notes follow useStmt inside dataAccs.
    Check(cases);
}

TEST_F(DdiStudySectionsTest, OtherStudyMaterials) {
    // A material with only a Desc becomes plain text in relMat. A reference with only a URI still
    // gets a citation with an empty titl, plus holdings that carry the URI.
    const TCase cases[] = {
        {"<OtherStudyMaterials><RelatedMaterials><OtherMaterials><OtherMaterial><Desc>Only text</Desc></OtherMaterial>"
         "</OtherMaterials></RelatedMaterials><References><OtherMaterials><OtherMaterial URI=\"http://r\"/>"
         "</OtherMaterials></References></OtherStudyMaterials>",
         "stdyDscr/othrStdyMat",
         "<othrStdyMat><relMat>Only text</relMat><othRefs><citation><titlStmt><titl/></titlStmt>"
         "<holdings URI=\"http://r\"/></citation></othRefs></othrStdyMat>"},
        {"<OtherStudyMaterials><RelatedStudies><OtherMaterials><OtherMaterial Title=\"T\"><Desc>D</Desc>"
         "<Notes>N</Notes></OtherMaterial></OtherMaterials></RelatedStudies><RelatedPublications><OtherMaterials>"
         "<OtherMaterial Title=\"P\"/></OtherMaterials></RelatedPublications></OtherStudyMaterials>",
         "stdyDscr/othrStdyMat",
         "<othrStdyMat><relStdy>D<citation><titlStmt><titl>T</titl></titlStmt><notes>N</notes></citation></relStdy>"
         "<relPubl><citation><titlStmt><titl>P</titl></titlStmt></citation></relPubl></othrStdyMat>"},
        // Content the model does not read still makes the element, empty.
        {"<OtherStudyMaterials><Unknown/></OtherStudyMaterials>", "stdyDscr/othrStdyMat", "<othrStdyMat/>"},
        {"<OtherStudyMaterials/>", "stdyDscr/othrStdyMat", ""},
    };
    // In relStdy the Desc text comes before the citation, and the material's Notes go inside the
    // citation. The last row shows that an OtherStudyMaterials with no children writes no
    // othrStdyMat.
    Check(cases);
}
