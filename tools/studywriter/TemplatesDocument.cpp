/*
 * Supplies two fixed XML templates documents as strings and attaches them to a study as named data
 * blocks. Each document is a raw string literal held in a function-local static, so it is built
 * once on first call and handed out by const reference. AddTemplates and AddResDescTemplates wrap
 * a document in a TNamedData tagged with one of two IDs and append it to the study's NamedData.
 * Through the default arguments in the header, callers can attach the built-in sample or pass any
 * other text under the same ID.
 */
#include "studywriter/TemplatesDocument.h"

namespace StudyWriter {

// Returns a reference to a function-local static. Callers can keep the reference for the life of
// the program, and repeated calls never rebuild the text. The language guarantees the static is
// initialized once, even if several threads make the first call at the same time.
const std::string& TemplatesDocument() {
    // The literal begins right at the XML declaration, with no leading whitespace, and ends with
    // one newline after the closing root tag. The root's Default attribute repeats the Name of the
    // first template. That template has four sections, DocDesc, StudyDesc, FileDesc and VarDesc,
    // and each holds one TabGroup of named tabs. Each tab lists Item elements keyed by ID; some
    // carry Label, Mandatory or Fixed flags spelled TRUE or FALSE. Some items also hold a typed
    // child with default text, people or organizations, a boolean, or a controlled vocabulary.
    static const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<Templates Default="Standard Study Template">
  <Template Name="Standard Study Template" Version="2.3" Author="Metadata Team" Organization="Social Science Data Archive">
    <Description>Documentation template for survey studies deposited with the archive.</Description>
    <Created y="2004" m="9" d="15"/>
    <Modified y="2005" m="3" d="2"/>
    <DocDesc>
      <TabGroup>
        <Tab Name="Document Citation">
          <Item ID="DocumentDescription_Citation_TitleStatement_Title" Label="Title of the Documentation" Mandatory="TRUE"/>
          <Item ID="DocumentDescription_Citation_TitleStatement_IDNumber" Label="Documentation ID"/>
          <Item ID="DocumentDescription_Citation_Authors">
            <AuthorsItem>
              <Author Name="Social Science Data Archive" Affiliation="University Data Services"/>
            </AuthorsItem>
          </Item>
          <Item ID="DocumentDescription_Citation_ProductionStatement_Producers">
            <ProducersItem>
              <Producer Name="Social Science Data Archive" Abbreviation="SSDA" Affiliation="University Data Services" Role="Documentation"/>
            </ProducersItem>
          </Item>
          <Item ID="DocumentDescription_Citation_ProductionStatement_ProductionDate"/>
          <Item ID="DocumentDescription_Citation_Version_Text" Label="Documentation Version"/>
        </Tab>
        <Tab Name="Document Information">
          <Item ID="DocumentDescription_Guide">
            <LinkedTextItem URI="http://archive.example.org/guide.html" Title="User guide">
              <Text>See the archive's user guide for the conventions of this codebook.</Text>
            </LinkedTextItem>
          </Item>
          <Item ID="DocumentDescription_Status">
            <LinkedTextItem>
              <CtrlVocab>
                <VocabItem Value="Preliminary"/>
                <VocabItem Value="Final"/>
              </CtrlVocab>
            </LinkedTextItem>
          </Item>
          <Item ID="DocumentDescription_Notes"/>
        </Tab>
      </TabGroup>
    </DocDesc>
    <StudyDesc>
      <TabGroup>
        <Tab Name="Citation">
          <Item ID="StudyDescription_Citation_TitleStatement_Title" Label="Study Title" Fixed="FALSE" Mandatory="TRUE">
            <Description>The full title of the study as it appears on its publications.</Description>
          </Item>
          <Item ID="StudyDescription_Citation_TitleStatement_SubTitle"/>
          <Item ID="StudyDescription_Citation_TitleStatement_AlternativeTitle"/>
          <Item ID="StudyDescription_Citation_TitleStatement_IDNumber" Label="Study Number" Mandatory="TRUE"/>
          <Item ID="StudyDescription_Citation_Authors" Label="Principal Investigators">
            <AuthorsItem/>
          </Item>
          <Item ID="StudyDescription_Citation_Acknowledgments">
            <AcknowledgmentsItem>
              <Acknowledgment Name="Fieldwork staff" Affiliation="National Survey Institute" Role="Data collection"/>
            </AcknowledgmentsItem>
          </Item>
          <Item ID="StudyDescription_Citation_ProductionStatement_Producers"/>
          <Item ID="StudyDescription_Citation_ProductionStatement_Copyright">
            <AttributeItem>
              <Text>Copyright the principal investigators. All rights reserved.</Text>
            </AttributeItem>
          </Item>
          <Item ID="StudyDescription_Citation_ProductionStatement_ProductionDate"/>
          <Item ID="StudyDescription_Citation_ProductionStatement_Fundings">
            <FundingsItem>
              <Funding Agency="National Research Council" Abbreviation="NRC" GrantNumber="NRC-2003-117" Role="Main funder"/>
            </FundingsItem>
          </Item>
          <Item ID="StudyDescription_Citation_DistributorStatement_Distributors" Fixed="TRUE">
            <DistributorsItem>
              <Distributor Name="Social Science Data Archive" Abbreviation="SSDA" Affiliation="University Data Services" URI="http://archive.example.org"/>
            </DistributorsItem>
          </Item>
          <Item ID="StudyDescription_Citation_DistributorStatement_Contacts">
            <ContactsItem>
              <Contact Name="User Services" Affiliation="Social Science Data Archive" EMail="services@archive.example.org" URI="http://archive.example.org/contact"/>
            </ContactsItem>
          </Item>
          <Item ID="StudyDescription_Citation_DistributorStatement_DepositorName"/>
          <Item ID="StudyDescription_Citation_DistributorStatement_DistributionDate"/>
          <Item ID="StudyDescription_Citation_SeriesName"/>
          <Item ID="StudyDescription_Citation_Version_Text"/>
          <Item ID="StudyDescription_Citation_BiblCitation" Label="How to Cite"/>
          <Item ID="StudyDescription_Citation_Holdings_Text">
            <TextItem>
              <Text>A copy of the study is held by the archive.</Text>
            </TextItem>
          </Item>
          <Item ID="StudyDescription_Citation_Holdings_URI">
            <URIItem>
              <Text>http://archive.example.org/holdings</Text>
            </URIItem>
          </Item>
        </Tab>
        <Tab Name="Scope">
          <Item ID="StudyDescription_Scope_Abstract" Mandatory="TRUE"/>
          <Item ID="StudyDescription_Scope_Keywords">
            <KeywordsItem>
              <kw Text="social surveys" Vocab="ELSST" VocabURI="http://vocab.example.org/elsst"/>
              <KWCtrlVocab Name="ELSST" URI="http://vocab.example.org/elsst">
                <KWVocabItem Value="Employment">
                  <KWVocabItem Value="Full-time employment"/>
                  <KWVocabItem Value="Part-time employment"/>
                </KWVocabItem>
                <KWVocabItem Value="Health">
                  <KWVocabItem Value="Health services">
                    <KWVocabItem Value="Hospitals"/>
                  </KWVocabItem>
                </KWVocabItem>
                <KWVocabItem Value="Income"/>
              </KWCtrlVocab>
            </KeywordsItem>
          </Item>
          <Item ID="StudyDescription_Scope_TopicClassifications"/>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_TimePeriods"/>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_CollectionDates"/>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_Countries">
            <CountriesItem>
              <Country Name="Norway" Abbreviation="NO"/>
            </CountriesItem>
          </Item>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_GeographicCoverage">
            <LinkedTextListItem>
              <LinkedText>National</LinkedText>
            </LinkedTextListItem>
          </Item>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_AnalysisUnit">
            <LinkedTextItem>
              <CtrlVocab>
                <VocabItem Value="Individual"/>
                <VocabItem Value="Household"/>
                <VocabItem Value="Organization"/>
              </CtrlVocab>
            </LinkedTextItem>
          </Item>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_Universe"/>
          <Item ID="StudyDescription_Scope_SummaryDataDescription_DataKind">
            <LinkedTextItem>
              <Text>Survey data</Text>
              <CtrlVocab>
                <VocabItem Value="Survey data"/>
                <VocabItem Value="Census data"/>
                <VocabItem Value="Administrative records"/>
              </CtrlVocab>
            </LinkedTextItem>
          </Item>
        </Tab>
        <Tab Name="Methodology">
          <Item ID="StudyDescription_Methodology_TimeMethod">
            <LinkedTextItem>
              <CtrlVocab>
                <VocabItem Value="Cross-section"/>
                <VocabItem Value="Longitudinal: Panel"/>
                <VocabItem Value="Time series"/>
              </CtrlVocab>
            </LinkedTextItem>
          </Item>
          <Item ID="StudyDescription_Methodology_DataCollectors">
            <DataCollectorsItem>
              <DataCollector Name="National Survey Institute" Abbreviation="NSI" Affiliation="Statistics Office"/>
            </DataCollectorsItem>
          </Item>
          <Item ID="StudyDescription_Methodology_Sampling"/>
          <Item ID="StudyDescription_Methodology_CollectionMethod">
            <LinkedTextItem>
              <CtrlVocab>
                <VocabItem Value="Face-to-face interview"/>
                <VocabItem Value="Telephone interview"/>
                <VocabItem Value="Self-completion questionnaire"/>
              </CtrlVocab>
            </LinkedTextItem>
          </Item>
          <Item ID="StudyDescription_Methodology_ResearchInstrument"/>
          <Item ID="StudyDescription_Methodology_Weighting"/>
          <Item ID="StudyDescription_Methodology_ResponseRate"/>
        </Tab>
        <Tab Name="Access">
          <Item ID="StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Required">
            <BooleanItem Value="FALSE"/>
          </Item>
          <Item ID="StudyDescription_AccessConditions_UseStatement_SpecialPermissions_Text"/>
          <Item ID="StudyDescription_AccessConditions_UseStatement_ConfidentialityDeclaration_Required"/>
          <Item ID="StudyDescription_AccessConditions_UseStatement_Restrictions"/>
          <Item ID="StudyDescription_AccessConditions_UseStatement_Contacts"/>
          <Item ID="StudyDescription_AccessConditions_UseStatement_CitationRequirement">
            <LinkedTextItem>
              <Text>Publications based on the data must cite the study and acknowledge the archive.</Text>
            </LinkedTextItem>
          </Item>
          <Item ID="StudyDescription_AccessConditions_UseStatement_Conditions"/>
          <Item ID="StudyDescription_AccessConditions_UseStatement_Disclaimer" Fixed="TRUE">
            <LinkedTextItem>
              <Text>The original collectors of the data and the archive bear no responsibility for uses of the data or for interpretations based on them.</Text>
            </LinkedTextItem>
          </Item>
          <Item ID="StudyDescription_AccessConditions_Availability_Media">
            <AttributeItem>
              <CtrlVocab>
                <VocabItem Value="Online download"/>
                <VocabItem Value="CD-ROM"/>
              </CtrlVocab>
            </AttributeItem>
          </Item>
          <Item ID="StudyDescription_AccessConditions_Availability_StorageLocations">
            <StorageLocationsItem>
              <StorageLocation Name="Social Science Data Archive" URI="http://archive.example.org"/>
            </StorageLocationsItem>
          </Item>
        </Tab>
      </TabGroup>
    </StudyDesc>
    <FileDesc>
      <TabGroup>
        <Tab Name="File">
          <Item ID="FileDescription_FileContents" Mandatory="TRUE"/>
          <Item ID="FileDescription_ProductionPlace"/>
          <Item ID="FileDescription_ProcessingChecks"/>
          <Item ID="FileDescription_ProcessingStatus"/>
          <Item ID="FileDescription_MissingData"/>
          <Item ID="FileDescription_Notes"/>
        </Tab>
        <Tab Name="Version">
          <Item ID="FileDescription_Version_Text"/>
          <Item ID="FileDescription_Version_Type">
            <AttributeItem>
              <CtrlVocab>
                <VocabItem Value="Edition"/>
                <VocabItem Value="Release"/>
              </CtrlVocab>
            </AttributeItem>
          </Item>
          <Item ID="FileDescription_Version_Date"/>
          <Item ID="FileDescription_Version_Responsibility"/>
        </Tab>
      </TabGroup>
    </FileDesc>
    <VarDesc>
      <TabGroup>
        <Tab Name="Question">
          <Item ID="VarDoc_PreQuestion"/>
          <Item ID="VarDoc_LiteralQuestion" Mandatory="TRUE"/>
          <Item ID="VarDoc_PostQuestion"/>
          <Item ID="VarDoc_InterviewerInstructions"/>
        </Tab>
        <Tab Name="Variable">
          <Item ID="VarDoc_Universe">
            <UniverseItem Included="TRUE">
              <Text>All respondents</Text>
              <CtrlVocab>
                <VocabItem Value="All respondents"/>
                <VocabItem Value="Respondents in paid work"/>
              </CtrlVocab>
            </UniverseItem>
          </Item>
          <Item ID="VarDoc_Concepts">
            <KeywordsItem/>
          </Item>
          <Item ID="VarDoc_ResponseUnit">
            <TextItem>
              <CtrlVocab>
                <VocabItem Value="Respondent"/>
                <VocabItem Value="Proxy"/>
                <VocabItem Value="Interviewer"/>
              </CtrlVocab>
            </TextItem>
          </Item>
          <Item ID="VarDoc_AnalysisUnit"/>
          <Item ID="VarDoc_Imputation"/>
          <Item ID="VarDoc_CodingInstructions"/>
          <Item ID="VarDoc_Notes"/>
        </Tab>
        <Tab Name="Version">
          <Item ID="VarDoc_Version_Type"/>
          <Item ID="VarDoc_Version_Date"/>
          <Item ID="VarDoc_Version_Text"/>
        </Tab>
      </TabGroup>
    </VarDesc>
  </Template>
  <Template Name="Short Template" Version="1.0">
    <DocDesc><TabGroup/></DocDesc>
    <StudyDesc>
      <TabGroup>
        <Tab Name="Study">
          <Item ID="StudyDescription_Citation_TitleStatement_Title"/>
          <Item ID="StudyDescription_Scope_Abstract"/>
        </Tab>
      </TabGroup>
    </StudyDesc>
    <FileDesc><TabGroup/></FileDesc>
    <VarDesc>
      <TabGroup>
        <Tab Name="Question">
          <Item ID="VarDoc_LiteralQuestion"/>
        </Tab>
      </TabGroup>
    </VarDesc>
  </Template>
</Templates>
)";
    // Besides filled items, the text above holds several edge cases: an empty AuthorsItem and an
    // empty KeywordsItem, and keyword vocabulary entries nested three levels deep. Two items give
    // a default Text that is also one of their vocabulary values. A tab named Version appears in
    // two different sections. The second template has empty TabGroups for DocDesc and FileDesc and
    // no Author, Organization, Description or dates. It also reuses item IDs that the first
    // template has too.
    return document;
}

// Appends and never replaces. Each call adds one more block with the ID TemplatesID after any
// blocks already in study.NamedData. Nothing here looks for an existing block with that ID, so two
// calls leave two blocks.
void AddTemplates(TStudy& study, const std::string& document) {
    // A fresh TNamedData: only ID and Data are assigned below, and every other member keeps the
    // value it was constructed with.
    TNamedData data;
    data.ID = TemplatesID;
    // The document goes in exactly as passed; it is neither parsed nor checked here, so text that
    // is not valid XML is stored just the same.
    data.Data = document;
    // The block goes to the end of NamedData, so blocks keep the order in which the Add functions
    // are called.
    study.NamedData.push_back(data);
}

} // namespace StudyWriter

namespace StudyWriter {

// Uses the same pattern as TemplatesDocument, a static built once and returned by const reference,
// this time for the resource-description templates. AddResDescTemplates stores this document under
// its own ID.
const std::string& ResDescTemplatesSample() {
    // The root ResDescTemplates has a BackVersion attribute and a Default attribute that repeats
    // the first template's Name. There are no section elements: each Template wraps a single
    // TabGroup in a Tabs element. The first template spreads its items over four tabs. Items may
    // carry a Label or Mandatory flag, a Definition text, and a typed child: a single-line or
    // multi-line item or list holding a default Text or a CtrlVocab. Many items are bare. The
    // second template has one tab of three items and has no Version, Author or dates. Its
    // vocabularies are written on single lines.
    static const std::string document = R"(<?xml version="1.0" encoding="UTF-8"?>
<ResDescTemplates BackVersion="1.01" Default="Library Resource Template">
  <Template Name="Library Resource Template" Version="1.2" Author="Metadata Team" Organization="Social Science Data Archive">
    <Description>Describes the questionnaires, reports and web pages that come with a study.</Description>
    <Created y="2004" m="10" d="1"/>
    <Modified y="2005" m="1" d="20"/>
    <Tabs>
      <TabGroup>
        <Tab Name="Identification">
          <Item ID="Titles_Title" Label="Title" Mandatory="TRUE">
            <Definition>A name given to the resource.</Definition>
            <SingleLineItem><Text>Untitled</Text></SingleLineItem>
          </Item>
          <Item ID="Titles_AlternativeTitles"/>
          <Item ID="Creators" Label="Author">
            <MultiLineListItem><Text>Social Science Data Archive</Text></MultiLineListItem>
          </Item>
          <Item ID="Identifiers_Identifiers"/>
          <Item ID="Types">
            <SingleLineListItem>
              <CtrlVocab><VocabItem Value="Text"/><VocabItem Value="Dataset"/><VocabItem Value="Image"/><VocabItem Value="InteractiveResource"/></CtrlVocab>
            </SingleLineListItem>
          </Item>
        </Tab>
        <Tab Name="Content">
          <Item ID="Description_Abstract" Label="Abstract"/>
          <Item ID="Description_TableOfContents"/>
          <Item ID="Subjects_Subjects"/>
          <Item ID="Subjects_Keywords" Label="Keywords"/>
          <Item ID="Languages">
            <SingleLineListItem>
              <CtrlVocab><VocabItem Value="en"/><VocabItem Value="de"/><VocabItem Value="fr"/></CtrlVocab>
            </SingleLineListItem>
          </Item>
          <Item ID="Coverage_SpatialCoverage"/>
          <Item ID="Coverage_TemporalDateCapturePeriods"/>
        </Tab>
        <Tab Name="Dates">
          <Item ID="ResDescDates_Created"/>
          <Item ID="ResDescDates_Issued" Label="Published"/>
          <Item ID="ResDescDates_Modified"/>
          <Item ID="ResDescDates_Valid"/>
          <Item ID="ResDescDates_UpdatingFrequency"/>
        </Tab>
        <Tab Name="Availability">
          <Item ID="Format_Format" Label="File Format"/>
          <Item ID="Format_FormatExtent"/>
          <Item ID="Publishers"/>
          <Item ID="Rights_Rights" Label="Terms of Use"/>
          <Item ID="Relations_IsPartOf"/>
          <Item ID="Status">
            <MultiLineItem><CtrlVocab><VocabItem Value="draft"/><VocabItem Value="final"/></CtrlVocab></MultiLineItem>
          </Item>
        </Tab>
      </TabGroup>
    </Tabs>
  </Template>
  <Template Name="Web Page">
    <Tabs>
      <TabGroup>
        <Tab Name="Web Page">
          <Item ID="Titles_Title"/>
          <Item ID="Description_Description"/>
          <Item ID="ResDescDates_Modified"/>
        </Tab>
      </TabGroup>
    </Tabs>
  </Template>
</ResDescTemplates>
)";
    return document;
}

// Works like AddTemplates but tags the block with ResDescTemplatesID, so a study can carry both
// documents side by side. Each call again appends a new block without checking for an existing
// one.
void AddResDescTemplates(TStudy& study, const std::string& document) {
    TNamedData data;
    // Only this ID tells the block apart from the one AddTemplates writes; Data is filled the same
    // way.
    data.ID = ResDescTemplatesID;
    data.Data = document;
    study.NamedData.push_back(data);
}

} // namespace StudyWriter
