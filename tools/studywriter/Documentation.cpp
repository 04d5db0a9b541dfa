/*
 * Builds the documentation blocks that the study writer stores: literal XML texts for the document
 * description, study description, other materials, file and variable documentation, and an
 * extended dataset block assembled from ID lists. Every text goes through XmlBlock, which parses
 * it and hands the root element to TBlock::Xml, so a malformed text throws instead of being
 * stored. Names inserted into texts pass through Escaped first. AddFullDocumentation places the
 * blocks into a TStudy, dataset by dataset and variable by variable.
 */
#include "studywriter/Documentation.h"

#include "foundation/XmlParser.h"

#include <memory>

namespace StudyWriter {

namespace {

// The block of an element written as XML text here.
TBlock XmlBlock(const std::string& text) {
    // The text is parsed rather than stored as it stands, so that the block holds the element as
    // TBlock::Xml serialises it, one node per line and with its own declaration.
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    // A null document counts as a parse failure and stops the writer with EWriterError.
    if (!document)
        throw EWriterError(EXCEPTION_INFO("StudyWriter::XmlBlock", "A documentation text does not parse."));
    // The parsed document is owned by the unique_ptr and freed on return, after TBlock::Xml has
    // produced the compressed copy.
    return TBlock::Xml(*document->GetRootElement());
}

// Escapes the four characters that would end a text node or a double-quoted attribute; all other
// bytes, including those of non-ASCII characters, are copied unchanged. Every attribute in these
// texts uses double quotes, so escaping the double quote keeps an inserted name inside its
// attribute. Example: a<b&"c" becomes a&lt;b&amp;&quot;c&quot;.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else if (c == '"')
            escaped += "&quot;";
        else
            escaped += c;
    }
    return escaped;
}

// Builds a wrapper element with one empty child per ID, each child carrying the ID in decimal.
// IDList("Relations", "Relation", {5, 9}) gives <Relations><Relation ID="5"/><Relation
// ID="9"/></Relations>.
std::string IDList(const char* list, const char* item, const std::vector<std::uint32_t>& ids) {
    // An empty list yields no text at all, so no empty wrapper element is written.
    if (ids.empty())
        return "";
    // The list and item names are inserted without escaping, so they have to be valid element
    // names.
    std::string text = std::string("<") + list + ">";
    for (std::uint32_t id : ids)
        text += std::string("<") + item + " ID=\"" + std::to_string(id) + "\"/>";
    return text + "</" + list + ">";
}

} // namespace

// The dates in this text appear with year, month and day, with year and month only, and with year
// alone, so each partial form gets stored; some elements also mix their text with an ExtLink
// child.
TBlock FullDocumentDescription() {
    return XmlBlock(R"(
<DocDesc>
  <Citation SeriesURI="http://nda.example.org/series/rlcs" SeriesName="Regional Living Conditions Surveys">
    <TitleStmt Title="Codebook: Regional Living Conditions Survey 2004" SubTitle="Documentation of the data files"
               AltTitle="RLCS 2004 codebook" ParaTitle="Levekår i regionene 2004: kodebok" IDNo="NDA-DOC-117"/>
    <ProdStmt Copyright="Copyright 2005 Northern Data Archive">
      <Producers>
        <Producer Name="Northern Data Archive" Abbreviation="NDA" Affiliation="University of the North"
                  Role="documentation"/>
      </Producers>
      <ProdDate y="2005" m="3" d="14"/>
      <ProdPlace>Tromsø, Norway</ProdPlace>
      <Fundings>
        <Funding Agency="Research Council" Abbreviation="RC" Role="archiving" GrantNumber="RC-44/2004"/>
      </Fundings>
    </ProdStmt>
    <Authors><Author Name="Ingrid Dahl" Affiliation="Northern Data Archive"/></Authors>
    <Acknowledgments>
      <Acknowledgment Name="Per Olsen" Affiliation="Regional Statistics Office" Role="review of the codebook"/>
    </Acknowledgments>
    <DistributorStmt DepositorName="Ingrid Dahl" DepositorAbbr="ID" DepositorAff="Northern Data Archive">
      <Distributors>
        <Distributor Name="Northern Data Archive" Abbreviation="NDA" Affiliation="University of the North"
                     URI="http://nda.example.org"/>
      </Distributors>
      <Contacts>
        <Contact Name="User services" Affiliation="Northern Data Archive" EMail="help@nda.example.org"
                 URI="http://nda.example.org/help"/>
      </Contacts>
      <DepositDate><Date y="2005" m="4"/></DepositDate>
      <DistributionDate><Date y="2005" m="6" d="1"/></DistributionDate>
    </DistributorStmt>
    <SeriesInfo>Living conditions surveys carried out every fourth year since 1992.</SeriesInfo>
    <Version Type="edition" Affiliation="Northern Data Archive">
      <Text>Second edition</Text>
      <Date y="2005" m="6"/>
      <VersionResp>Ingrid Dahl</VersionResp>
      <Notes>Corrected variable labels of the income section.</Notes>
    </Version>
    <BiblCit><ExtLink URI="http://nda.example.org/cite/117" Title="How to cite" Role="citation"/>Dahl, I. (2005): Codebook of the Regional Living Conditions Survey 2004. Tromsø: NDA.</BiblCit>
    <Holdings Location="Northern Data Archive" CallNumber="NDA-117" URI="http://nda.example.org/117">Printed and electronic copies</Holdings>
    <Notes>The codebook follows the archive's documentation standard.</Notes>
  </Citation>
  <Guide><ExtLink URI="http://nda.example.org/guide" Title="Reading guide"/>Variables are listed in the order of the questionnaire.</Guide>
  <Status>Complete documentation of both data files.</Status>
  <DocSource>
    <Citation>
      <TitleStmt Title="Field report of the Regional Living Conditions Survey 2004" IDNo="RSO-FR-2004-9"/>
      <Authors><Author Name="Regional Statistics Office"/></Authors>
    </Citation>
  </DocSource>
  <Notes>Prepared with the archive's documentation tools.</Notes>
</DocDesc>)");
}

// Repeated elements (two GeoCoverage, two Universe, two Sampling), keywords with and without a
// vocabulary, access permissions marked both TRUE and FALSE, and time spans with a year-and-month
// end or no end at all appear here, together with all four related-material lists.
TBlock FullStudyDescription() {
    return XmlBlock(R"(
<StudyDesc>
  <Citation>
    <TitleStmt Title="Regional Living Conditions Survey 2004" IDNo="RLCS-2004"/>
    <ProdStmt><Producers><Producer Name="Regional Statistics Office" Abbreviation="RSO" Role="data collection"/></Producers>
      <ProdDate y="2004"/></ProdStmt>
    <Authors>
      <Author Name="Kari Nilsen" Affiliation="University of the North"/>
      <Author Name="Jonas Berg" Affiliation="Regional Statistics Office"/>
    </Authors>
    <BiblCit>Nilsen, K. and Berg, J. (2004): Regional Living Conditions Survey 2004 [data file].</BiblCit>
  </Citation>
  <Scope>
    <Keywords>
      <kw Text="living conditions" Vocab="ELSST" VocabURI="http://vocab.example.org/elsst"/>
      <kw Text="housing"/>
      <kw Text="health" Vocab="ELSST"/>
    </Keywords>
    <Topics><Keywords><kw Text="Social conditions and indicators" Vocab="CESSDA"/></Keywords></Topics>
    <Abstract>The survey describes housing, health, work and income of adults in the northern regions.
It repeats the questions of the earlier waves.</Abstract>
    <SumDataDesc>
      <TimePeriods><TimeSpans>
        <TimeSpan Cycle="wave 4"><StartDate y="2004" m="1" d="1"/><EndDate y="2004" m="12" d="31"/></TimeSpan>
      </TimeSpans></TimePeriods>
      <CollDates><TimeSpans>
        <TimeSpan Cycle="main field period"><StartDate y="2004" m="3" d="15"/><EndDate y="2004" m="6"/></TimeSpan>
        <TimeSpan Cycle="follow-up"><StartDate y="2004" m="9"/></TimeSpan>
      </TimeSpans></CollDates>
      <Countries><Country Name="Norway" Abbreviation="NO"/><Country Name="Sweden" Abbreviation="SE"/></Countries>
      <GeoCoverage>Northern Norway</GeoCoverage>
      <GeoCoverage>Norrbotten county<ExtLink URI="http://maps.example.org/norrbotten"/></GeoCoverage>
      <GeoUnit>Municipality</GeoUnit>
      <AnalysisUnit>Individual</AnalysisUnit>
      <Universe>Residents aged 16 to 79</Universe>
      <Universe>Living in private households</Universe>
      <DataKind>Survey data</DataKind>
    </SumDataDesc>
    <Notes>Topics follow the classification of the archive.</Notes>
  </Scope>
  <Methodology>
    <TimeMethod>Repeated cross-section</TimeMethod>
    <DataCollectors><DataCollector Name="Regional Statistics Office" Abbreviation="RSO" Affiliation="Ministry of Regions"/></DataCollectors>
    <Frequency>Every fourth year</Frequency>
    <Sampling>Stratified random sample from the population register</Sampling>
    <Sampling>Strata by municipality size<ExtLink URI="http://nda.example.org/117/sampling.pdf" Title="Sampling report"/></Sampling>
    <Deviations>No deviations from the sample design</Deviations>
    <CollMethod>Computer-assisted personal interview</CollMethod>
    <ResearchInstrument>Structured questionnaire</ResearchInstrument>
    <Sources>Population register for the sample frame</Sources>
    <CollSituation>Interviews in the respondents' homes</CollSituation>
    <MinLossActions>Up to five contact attempts</MinLossActions>
    <CtrlOps>Back-checks of ten percent of the interviews</CtrlOps>
    <Weighting>Design weights and post-stratification by age and sex</Weighting>
    <CleaningOps>Range and consistency checks</CleaningOps>
    <Notes>Interviewers were trained for two days.</Notes>
    <ResponseRate>62 percent</ResponseRate>
    <SamplingErrEst>About two percentage points for proportions</SamplingErrEst>
    <DataAppraisal>Income questions have a higher item non-response</DataAppraisal>
    <StudyClass>Public use</StudyClass>
  </Methodology>
  <AccessConditions>
    <Availability Media="Download">
      <StorageLocations><StorageLoc Name="Northern Data Archive" URI="http://nda.example.org/117"/></StorageLocations>
      <OrigArchive>Northern Data Archive</OrigArchive>
      <Status>Available</Status>
      <Extent>2 data files, 1 codebook</Extent>
      <Completeness>All variables of the questionnaire</Completeness>
      <FileCount>2</FileCount>
      <Notes>Older waves on request.</Notes>
    </Availability>
    <UseStmt>
      <ConfDecl><AccessPerm Required="TRUE" FormNumber="NDA-C1" URI="http://nda.example.org/forms/c1"><Text>Users sign a confidentiality declaration.</Text></AccessPerm></ConfDecl>
      <SpecialPerm><AccessPerm Required="FALSE"><Text>No special permission is needed.</Text></AccessPerm></SpecialPerm>
      <Restrictions>Data may not be linked to other registers.</Restrictions>
      <Contacts><Contact Name="Access desk" Affiliation="Northern Data Archive" EMail="access@nda.example.org"/></Contacts>
      <CitationReq>Publications cite the study and the archive.</CitationReq>
      <DepositReq>Send two copies of publications to the archive.</DepositReq>
      <Conditions>For research and teaching only.</Conditions>
      <Disclaimer>The archive bears no responsibility for analyses of the data.</Disclaimer>
    </UseStmt>
    <Notes>Access conditions of 2005.</Notes>
  </AccessConditions>
  <OtherStudyMaterials>
    <RelatedMaterials><OtherMaterials>
      <OtherMaterial URI="http://nda.example.org/117/questionnaire.pdf" Title="Questionnaire"><Desc>The questionnaire in Norwegian and English.</Desc><Notes>PDF</Notes></OtherMaterial>
    </OtherMaterials></RelatedMaterials>
    <RelatedStudies><OtherMaterials>
      <OtherMaterial Title="Regional Living Conditions Survey 2000"><Desc>The previous wave.</Desc></OtherMaterial>
    </OtherMaterials></RelatedStudies>
    <RelatedPublications><OtherMaterials>
      <OtherMaterial URI="http://press.example.org/north" Title="Living in the North"><Notes>Book, 2006</Notes></OtherMaterial>
    </OtherMaterials></RelatedPublications>
    <References><OtherMaterials>
      <OtherMaterial Title="Sampling in sparse regions"><Desc>Method report of the statistics office.</Desc></OtherMaterial>
    </OtherMaterials></References>
  </OtherStudyMaterials>
</StudyDesc>)");
}

// Two materials, one with a link and notes and one with only a description, give the list more
// than one entry, each with a different shape.
TBlock FullOtherMaterials() {
    return XmlBlock(R"(
<OtherMaterials>
  <OtherMaterial URI="http://nda.example.org/117/codebook.pdf" Title="Printed codebook"><Desc>The codebook as a printable file.</Desc><Notes>112 pages</Notes></OtherMaterial>
  <OtherMaterial Title="Interviewer instructions"><Desc>Instructions given to the interviewers.</Desc></OtherMaterial>
</OtherMaterials>)");
}

// The file name is escaped and spliced between two raw literals as the FileName text, so names
// containing &, <, > or quotes still parse.
TBlock FullFileDescription(const std::string& fileName) {
    return XmlBlock(R"(
<FileDesc>
  <FileName>)" + Escaped(fileName) +
                    R"(</FileName>
  <FileContents><ExtLink URI="http://nda.example.org/117/contents" Title="Contents"/>Interview data, one case per respondent.</FileContents>
  <ProductionPlace>Northern Data Archive, Tromsø</ProductionPlace>
  <ProcessingChecks>Checked against the questionnaire routing.</ProcessingChecks>
  <ProcessingStatus>Final</ProcessingStatus>
  <MissingData>Codes 97 to 99 mark refusals and unknown answers.</MissingData>
  <Version Type="release"><Text>2.0</Text><Date y="2005" m="6" d="1"/><Notes>Second release</Notes></Version>
  <Notes>Weights are included.</Notes>
</FileDesc>)");
}

// The subject is escaped once and then inserted into element texts and into attribute values: the
// Version type and affiliation, and the end of the embargo link. With the subject "variable 3" the
// literal question reads "The question on variable 3?".
TBlock FullVariableDocumentation(const std::string& subject) {
    const std::string v = Escaped(subject);
    return XmlBlock(R"(
<VarDoc>
  <Imputation>No imputation for )" + v + R"(</Imputation>
  <Security>Public use of )" + v + R"(</Security>
  <Embargo><ExtLink URI="http://nda.example.org/117/embargo/)" + v + R"(" Title="Embargo"/>Embargo of )" + v + R"(</Embargo>
  <EmbargoDate y="2006" m="1" d="31"/>
  <RespUnit>Respondent answering )" + v + R"(</RespUnit>
  <AnlysUnit>Person described by )" + v + R"(</AnlysUnit>
  <PreQuest>Before the question on )" + v + R"(</PreQuest>
  <LitQuest>The question on )" + v + R"(?</LitQuest>
  <PostQuest>After the question on )" + v + R"(</PostQuest>
  <IntrvInstr>Read the question on )" + v + R"( slowly</IntrvInstr>
  <UndocCodes>Undocumented codes of )" + v + R"(</UndocCodes>
  <Universe IncludedInUniverse="FALSE">Persons asked for )" + v + R"(<ExtLink URI="http://nda.example.org/117/universe"/></Universe>
  <TotalResp>Responses to )" + v + R"(</TotalResp>
  <Text>Remarks on )" + v + R"(</Text>
  <StdCats>Standard categories of )" + v + R"(</StdCats>
  <StdCatsDate y="1988" m="7"/>
  <CodingInstr>Coding of )" + v + R"(</CodingInstr>
  <Version Type="revision of )" + v + R"(" Affiliation="Archive revising )" + v + R"(">
    <Text>Version of )" + v + R"(</Text>
    <Date y="2005" m="2" d="28"/>
    <VersionResp>Reviser of )" + v + R"(</VersionResp>
    <Notes>Version notes on )" + v + R"(</Notes>
  </Version>
  <Concepts><Keywords><kw Text="Concept of )" + v + R"(" Vocab="ELSST"/><kw Text="Second concept"/></Keywords></Concepts>
  <Notes>Notes on )" + v + R"(</Notes>
</VarDoc>)");
}

// Assembles the text piece by piece. Weighting gets its own wrapper only when it has IDs, the Map
// element appears only when DefaultMapVar is not 0, and each of the three ID lists vanishes when
// empty. Weighting {4, 7} and nothing else gives <ExtDatasetInfo><Weighting><Vars><Var
// ID="4"/><Var ID="7"/></Vars></Weighting></ExtDatasetInfo>; an empty info gives just the empty
// root element.
TBlock ExtendedDatasetInfo(const TExtendedInfo& info) {
    std::string text = "<ExtDatasetInfo>";
    if (!info.Weighting.empty())
        text += "<Weighting>" + IDList("Vars", "Var", info.Weighting) + "</Weighting>";
    // 0 is the no-map value of TExtendedInfo, so here it is never written as an attribute.
    if (info.DefaultMapVar != 0)
        text += "<Map DefaultMapVar=\"" + std::to_string(info.DefaultMapVar) + "\"/>";
    text += IDList("Relations", "Relation", info.Relations);
    text += IDList("BaseKeys", "Var", info.BaseKeys);
    text += IDList("ExternalKeys", "Var", info.ExternalKeys);
    // The root is closed only after all optional parts, so the block holds them in the order
    // Weighting, Map, Relations, BaseKeys, ExternalKeys.
    return XmlBlock(text + "</ExtDatasetInfo>");
}

// The three study-level blocks and every dataset's file description are replaced, whatever they
// held before. A variable's documentation is filled only when Empty() reports that it has none, so
// documentation set earlier survives. Each call to a Full function parses its text again, so every
// variable gets a block of its own.
void AddFullDocumentation(TStudy& study) {
    study.DocumentDescription = FullDocumentDescription();
    study.StudyDescription = FullStudyDescription();
    study.OtherMaterials = FullOtherMaterials();
    // Datasets are taken by reference, so the blocks land in the study itself and not in copies.
    for (TDataset& dataset : study.Datasets) {
        // The data file name comes from the dataset ID: ID 3 gives dataset3.dat.
        dataset.FileDescription = FullFileDescription("dataset" + std::to_string(dataset.ID) + ".dat");
        // A variable with ID 12 gets the subject "variable 12", so its texts read "Notes on
        // variable 12" and the like.
        for (auto& variable : dataset.Variables)
            if (variable->Documentation.Empty())
                variable->Documentation = FullVariableDocumentation("variable " + std::to_string(variable->ID));
    }
}

} // namespace StudyWriter
