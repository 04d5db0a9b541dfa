/*
 * These tests cover the Dublin Core export. BuildDescription turns a resource description into an
 * element whose children are the fields and whose rdf:about names the resource. FormatDate fills
 * in missing date parts, and ExportDublinCore writes the RDF/XML file. Written files are checked
 * by having rapper convert them to N-Triples and then read those back. The failure tests cover an
 * existing target, an unwritable path and the global stop request, which has to be cleared after
 * use. The study-export command is then run as a process, and its exit codes and leftover files
 * are checked.
 */
#include "dublincore/DublinCoreExport.h"

#include "foundation/FailedCheck.h"
#include "foundation/StopRequest.h"
#include "foundation/TempFolder.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlWriter.h"
#include "study/Study.h"
#include "study/resources/ResourceDescription.h"
#include "studywriter/Resources.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

namespace {

using Dravono::TResourceDescription;

// -1 leaves a part unset. The time is always set, but with -1 hours and minutes FormatDate writes
// no time. A date with only a time is dropped from the export, as the field-order test shows.
Dravono::TDate Date(int year, int month = -1, int day = -1, int hours = -1, int minutes = -1) {
    Utils::TDate date;
    if (year != -1)
        date.SetYear(year);
    if (month != -1)
        date.SetMonth(month);
    if (day != -1)
        date.SetDay(day);
    Dravono::TDate result;
    result.SetDate(date);
    result.SetTime(hours, minutes);
    return result;
}

// Entries are kept in order and none is filtered out here, so empty or blank creators reach the
// exporter as given.
Dravono::TStringList List(std::initializer_list<const char*> entries) {
    Dravono::TStringList list;
    for (const char* entry : entries)
        list.Add(TUnicode(entry));
    return list;
}

// A default TDate leaves that end open. An open start writes "/2005-12-31", and an open end writes
// the start alone.
Dravono::TDateRange Range(const Dravono::TDate& start, const Dravono::TDate& end) {
    Dravono::TDateRange range;
    range.SetStart(start);
    range.SetEnd(end);
    return range;
}

// name=text, one line per child element of the description.
std::string Children(const XML::TElement& description) {
    std::string lines;
    for (unsigned i = 0; i < description.GetElementCount(); ++i) {
        const XML::TElement* child = description.GetElement(i);
        lines += child->GetName().GetValue() + "=" + child->GetText().GetValue() + "\n";
    }
    return lines;
}

std::string About(const TResourceDescription& description, const std::string& base = "/studies") {
    std::unique_ptr<XML::TElement> element(DublinCore::BuildDescription(description, base));
    return element->GetAttribute(TName("rdf:about"))->GetValue().GetValue();
}

// The N-Triples that rapper makes of the RDF/XML file, after checking that
// rapper reads them back without complaint. Fails when rapper reports any error.
std::string Triples(const TTempFolder& folder, const std::string& rdf) {
    const TCommandRun parsed =
        RunCommandLine("rapper -q -i rdfxml -o ntriples " + ShellQuoted(rdf) + " >" + ShellQuoted(folder.Path("out.nt")));
    EXPECT_EQ(parsed.ExitCode, 0) << parsed.Out;
    EXPECT_EQ(parsed.Out, "");
    // A second pass parses the N-Triples again and throws the output away, to confirm that the
    // triples rapper produced can themselves be read.
    const TCommandRun reparsed =
        RunCommandLine("rapper -q -i ntriples -o ntriples " + ShellQuoted(folder.Path("out.nt")) + " >/dev/null");
    EXPECT_EQ(reparsed.ExitCode, 0) << reparsed.Out;
    EXPECT_EQ(reparsed.Out, "");
    // The checks above are EXPECTs, so the triples are still returned after a failure and the
    // caller's searches still run.
    return TTempFolder::Read(folder.Path("out.nt"));
}

TEST(DublinCore, FormatsDatesWithDefaultsForMissingParts) {
    // A missing month or day becomes 01. The time is added only when it was set, with both fields
    // zero padded (9:05 gives T09:05).
    const std::pair<Dravono::TDate, const char*> dates[] = {
        {Date(2004), "2004-01-01"},
        {Date(2004, 3), "2004-03-01"},
        {Date(2004, 3, 7, 9, 5), "2004-03-07T09:05"},
        {Date(1601, 12, 31, 0, 0), "1601-12-31T00:00"},
    };
    for (const auto& [date, text] : dates)
        EXPECT_EQ(DublinCore::FormatDate(date), text);
}

// The fields are filled here in a different order from the one the output follows.
TEST(DublinCore, WritesTheFieldsInTableOrderWhateverTheFillingOrder) {
    TResourceDescription description;
    Dravono::TRelations relations;
    relations.SetConformsTo(List({"ISO 8601"}));
    relations.SetRelations(List({"related"}));
    description.SetRelations(relations);
    Dravono::TResDescDates dates;
    Dravono::TDateList list;
    list.Add(Date(2004));
    list.Add(Date(-1, -1, -1, 9, 30));
    list.Add(Date(2005, 6));
    dates.SetDates(list);
    dates.SetCreated(Date(2004, 3, 7, 9, 5));
    dates.SetValid(Range(Dravono::TDate(), Date(2005, 12, 31)));
    dates.SetAvailable(Range(Date(2004, 1, 2), Dravono::TDate()));
    dates.SetIssued(Date(-1, -1, -1, 10, 0));
    dates.SetAcquired(Date(1999));
    description.SetDates(dates);
    description.SetCreators(List({"Smith, Ann", "", "  "}));
    Dravono::TTitles titles;
    titles.SetTitle(TUnicode(" Questionnaire "));
    titles.SetAlternativeTitles(List({"Field instrument"}));
    description.SetTitles(titles);
    description.SetStatus(TUnicode("final"));
    Dravono::TAudience audience;
    audience.SetMediator(TUnicode("Librarians"));
    description.SetAudience(audience);
    description.SetTypes(List({"Text"}));

    std::unique_ptr<XML::TElement> element(DublinCore::BuildDescription(description, ""));
    // The empty creator is dropped, but the blank one is kept, and the title keeps its surrounding
    // blanks. The dates that hold only a time (in dates and issued) are not written. Status and
    // acquired are set but do not appear.
    EXPECT_EQ(Children(*element), "dc:title= Questionnaire \n"
                                  "dcterms:alternative=Field instrument\n"
                                  "dc:creator=Smith, Ann\n"
                                  "dc:creator=  \n"
                                  "dc:date=2004-01-01\n"
                                  "dc:date=2005-06-01\n"
                                  "dcterms:created=2004-03-07T09:05\n"
                                  "dcterms:valid=/2005-12-31\n"
                                  "dcterms:available=2004-01-02\n"
                                  "dc:type=Text\n"
                                  "dcterms:mediator=Librarians\n"
                                  "dc:relation=related\n"
                                  "dcterms:conformsTo=ISO 8601\n");
    // With an empty base and no URI set, no rdf:about attribute is written.
    EXPECT_EQ(element->GetAttributeCount(), 0u) << "a URI resource with an empty URI";
}

TEST(DublinCore, NamesTheResourceWithAProperIRI) {
    TResourceDescription description;
    description.SetResourceType(TResourceDescription::FILE);
    description.SetFile(FileUtils::TFileName("docs/Fragebogen Übersicht 100%.pdf"));
    // A blank becomes %20, a non-ASCII letter becomes its UTF-8 bytes percent-encoded, and a
    // literal % becomes %25.
    EXPECT_EQ(About(description), "file:///studies/docs/Fragebogen%20%C3%9Cbersicht%20100%25.pdf");
    description.SetFile(FileUtils::TFileName("/data/./a b/x.pdf"));
    // An absolute path ignores the base, and its "./" segment is removed.
    EXPECT_EQ(About(description), "file:///data/a%20b/x.pdf");

    description.SetResourceType(TResourceDescription::URI);
    description.SetURI(TUnicode("http://example.org/a b/Ärger?x=1&y=%20#top"));
    // In a URI, blanks and non-ASCII letters are encoded, but the existing %20 and the ?, &, = and
    // # characters are left as they are.
    EXPECT_EQ(About(description), "http://example.org/a%20b/%C3%84rger?x=1&y=%20#top");
}

TEST(DublinCore, RapperReadsTheExportOfOneResource) {
    TTempFolder folder;
    TResourceDescription description;
    description.SetResourceType(TResourceDescription::FILE);
    description.SetFile(FileUtils::TFileName("Ordner mit Leerzeichen/Fragebogen Ä.pdf"));
    Dravono::TTitles titles;
    titles.SetTitle(TUnicode("Fragebogen <A&B> \"Welle\" \x01 Ende"));
    description.SetTitles(titles);
    Dravono::TDescription text;
    text.SetAbstract(TUnicode("Line one\r\nline two ]]> and  more"));
    description.SetDescription(text);
    description.SetLanguages(List({"de", "en"}));

    const std::string path = folder.Path("Ausgabe Ä.rdf");
    DublinCore::ExportDublinCore(description, FileUtils::TFileName(path), folder.Path(""));
    const std::string written = TTempFolder::Read(path);
    // rfind with start position 0 checks that the file begins with the declaration.
    EXPECT_EQ(written.rfind("<?xml version='1.0' encoding='UTF-8'?>", 0), 0u) << written;
    const std::string triples = Triples(folder, path);
    // The markup characters in the title survive as text. The control character \x01 comes back
    // from rapper as "?".
    EXPECT_NE(triples.find("<http://purl.org/dc/elements/1.1/title> \"Fragebogen <A&B> \\\"Welle\\\" ? Ende\""),
              std::string::npos)
        << triples;
    EXPECT_NE(triples.find("%20mit%20Leerzeichen/Fragebogen%20%C3%84.pdf>"), std::string::npos) << triples;
    // The CR LF pair and the "]]>" sequence in the abstract both survive.
    EXPECT_NE(triples.find("\"Line one\\r\\nline two ]]> and  more\""), std::string::npos) << triples;
    EXPECT_NE(triples.find("<http://purl.org/dc/elements/1.1/language> \"en\""), std::string::npos) << triples;
}

// A carriage return reaches the reader of the RDF as it stands, in a text that
// would be character data and in one that would be a CDATA section; texts
// without one are written as before.
TEST(DublinCore, ACarriageReturnSurvives) {
    TTempFolder folder;
    TResourceDescription description;
    description.SetResourceType(TResourceDescription::URI);
    description.SetURI(TUnicode("http://example.org/code\rbook"));
    Dravono::TTitles titles;
    titles.SetTitle(TUnicode("code\rbook"));
    titles.SetAlternativeTitles(List({" Grüße\r日本語 ", "a\r", "plain  text", " lead"}));
    description.SetTitles(titles);
    const std::string path = folder.Path("cr.rdf");
    DublinCore::ExportDublinCore(description, FileUtils::TFileName(path), folder.Path(""));
    const std::string written = TTempFolder::Read(path);
    // A raw carriage return would be turned into a line feed by an XML parser's line-end handling,
    // so in character data it is written as the reference &#13;.
    EXPECT_NE(written.find("<dc:title>code&#13;book</dc:title>"), std::string::npos) << written;
    // " lead" holds no carriage return, and it is written in the CDATA form the rest of the file
    // already uses.
    EXPECT_NE(written.find("<dcterms:alternative><![CDATA[ lead]]></dcterms:alternative>"), std::string::npos)
        << written;
    const std::string triples = Triples(folder, path);
    // In the resource IRI the carriage return is percent-encoded as %0D.
    EXPECT_NE(triples.find("<http://example.org/code%0Dbook>"), std::string::npos) << triples;
    for (const char* literal : {"\"code\\rbook\"", "\" Gr\\u00FC\\u00DFe\\r\\u65E5\\u672C\\u8A9E \"", "\"a\\r\"",
                                "\"plain  text\"", "\" lead\""})
        EXPECT_NE(triples.find(literal), std::string::npos) << literal << "\n" << triples;
}

TEST(DublinCore, AnExistingTargetIsABrokenPrecondition) {
    TTempFolder folder;
    const std::string path = folder.Write("taken.rdf", "keep");
    TResourceDescription description;
    // TCatchFailedChecks lets FailedCheckText capture the failed check as text instead of ending
    // the run. Both the checked condition and its message are then searched.
    TCatchFailedChecks catcher;
    const std::string text =
        FailedCheckText([&] { DublinCore::ExportDublinCore(description, FileUtils::TFileName(path), ""); });
    EXPECT_NE(text.find("!FileUtils::FileExists(fileName)"), std::string::npos) << text;
    EXPECT_NE(text.find("The file '" + path + "' already exists."), std::string::npos) << text;
    // The existing file keeps its content, so the check fires before anything is written.
    EXPECT_EQ(TTempFolder::Read(path), "keep");
}

TEST(DublinCore, AnUnwritableTargetIsReportedAndLeavesNoFile) {
    TResourceDescription description;
    const std::string path = "/nonexistent-folder/out.rdf";
    // The folder does not exist, so opening the target fails. That is reported as EExportError
    // rather than as a failed check.
    EXPECT_THROW(DublinCore::ExportDublinCore(description, FileUtils::TFileName(path), ""), DublinCore::EExportError);
}

TEST(DublinCore, AStopRequestedBeforeTheFileIsWrittenLeavesNone) {
    TTempFolder folder;
    const std::string study = folder.Path("study.Dravono");
    StudyWriter::Write(StudyWriter::StudyWithResources(), study);
    const Dravono::TStudy opened(FileUtils::TFileName(study), true);
    const std::string path = folder.Path("all.rdf");
    // The stop request is global state. It stays set until ClearStopRequest, so it is cleared
    // right after the throw, before the second export and before any later test.
    Shell::RequestStop();
    EXPECT_THROW(ExportDublinCore(opened, FileUtils::TFileName(path)), Shell::TStopRequest);
    Shell::ClearStopRequest();
    EXPECT_FALSE(std::filesystem::exists(path));
    // Exporting to the same path again would break the precondition against an existing file if
    // the stopped run had left one behind.
    ExportDublinCore(opened, FileUtils::TFileName(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}

// ------------------------------------------------------------ study-export

class DublinCoreCommand : public ::testing::Test {
public:
    TCommandRun Export(const std::string& arguments) {
        // Callers pass arguments that are already shell-quoted. The binary path is quoted here
        // because the build folder may contain blanks.
        return RunCommandLine(ShellQuoted(std::string(DRAVONO_BIN_DIR) + "/study-export") + " --dublin-core " + arguments);
    }

    // Each test gets its own temporary folder, which holds the study and the output files.
    TTempFolder MFolder;
};

TEST_F(DublinCoreCommand, ExportsAllResourcesOrTheOneNamed) {
    // The resources' file names are relative to the study's folder.
    std::filesystem::create_directory(MFolder.Path("Studien mit Ä"));
    // The blank and the non-ASCII letter in the study's folder must appear percent-encoded in the
    // file IRIs.
    const std::string study = MFolder.Path("Studien mit Ä/Studie 1.Dravono");
    StudyWriter::Write(StudyWriter::StudyWithResources(), study);
    const std::string all = MFolder.Path("all.rdf");
    TCommandRun run = Export(ShellQuoted(all) + " " + ShellQuoted(study));
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    std::string triples = Triples(MFolder, all);
    EXPECT_NE(triples.find("/Studien%20mit%20%C3%84/docs/questionnaire.pdf> <http://purl.org/dc/elements/1.1/title> "
                           "\"Questionnaire\""),
              std::string::npos)
        << triples;
    EXPECT_NE(triples.find("<http://example.org/codebook> <http://purl.org/dc/terms/abstract>"), std::string::npos);
    EXPECT_NE(triples.find("<http://purl.org/dc/terms/created> \"2004-03-01T09:30\""), std::string::npos);

    const std::string one = MFolder.Path("one.rdf");
    // A resource name selects one resource. "Codebook" keeps only the codebook, and "1" then
    // selects the questionnaire.
    run = Export(ShellQuoted(one) + " " + ShellQuoted(study) + " Codebook");
    ASSERT_EQ(run.ExitCode, 0) << run.Out;
    triples = Triples(MFolder, one);
    EXPECT_NE(triples.find("codebook"), std::string::npos);
    EXPECT_EQ(triples.find("questionnaire"), std::string::npos);

    run = Export(ShellQuoted(one) + " " + ShellQuoted(study) + " 1");
    // Unlike the library call, the command replaces an existing output file.
    ASSERT_EQ(run.ExitCode, 0) << run.Out << " (an existing output is replaced)";
    EXPECT_NE(Triples(MFolder, one).find("questionnaire"), std::string::npos);
}

TEST_F(DublinCoreCommand, EmptyStudyGivesAnEmptyRdfRoot) {
    const std::string study = MFolder.Path("empty.Dravono");
    StudyWriter::Write(StudyWriter::TStudy(), study);
    const std::string out = MFolder.Path("empty.rdf");
    // A study without resources still writes the root element, with its three namespace
    // declarations, and no triples.
    ASSERT_EQ(Export(ShellQuoted(out) + " " + ShellQuoted(study)).ExitCode, 0);
    EXPECT_EQ(Triples(MFolder, out), "");
    EXPECT_NE(TTempFolder::Read(out).find("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
                                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                                          "xmlns:dcterms=\"http://purl.org/dc/terms/\"/>"),
              std::string::npos)
        << TTempFolder::Read(out);
}

TEST_F(DublinCoreCommand, RefusesWrongArgumentsAndInput) {
    const std::string study = MFolder.Path("s.Dravono");
    StudyWriter::Write(StudyWriter::StudyWithResources(), study);
    const std::string out = MFolder.Path("o.rdf");
    // A resource whose stored description has a version no reader knows.
    StudyWriter::TStudy damaged;
    StudyWriter::TExternalResources resources;
    StudyWriter::TExtResDef def;
    def.ID = "d";
    def.Label = "Damaged";
    // Version 9.99 makes the stored description unreadable, which the first case expects to end
    // with exit code 2.
    def.Description = StudyWriter::XmlTextBlock("<ResourceDescription Version=\"9.99\"/>");
    resources.Defs = {def};
    resources.Resources = {"d"};
    StudyWriter::SetExternalResources(damaged, resources);
    const std::string damagedStudy = MFolder.Path("damaged.Dravono");
    StudyWriter::Write(damaged, damagedStudy);
    // Exit code 1 marks a wrong argument count: none, only the output, or two resource names. Exit
    // code 2 marks bad input: the damaged study, a missing or non-study file, an absent resource
    // number or name, and an output folder that does not exist.
    const std::pair<std::string, int> cases[] = {
        {ShellQuoted(out) + " " + ShellQuoted(damagedStudy), 2},
        {"", 1},
        {ShellQuoted(out), 1},
        {ShellQuoted(out) + " " + ShellQuoted(study) + " a b", 1},
        {ShellQuoted(out) + " " + ShellQuoted(MFolder.Path("missing.Dravono")), 2},
        {ShellQuoted(out) + " " + ShellQuoted(MFolder.Write("text.Dravono", "not a study")), 2},
        {ShellQuoted(out) + " " + ShellQuoted(study) + " 3", 2},
        {ShellQuoted(out) + " " + ShellQuoted(study) + " Nothing", 2},
        {ShellQuoted(MFolder.Path("no/such/folder/o.rdf")) + " " + ShellQuoted(study), 2},
    };
    for (const auto& [arguments, code] : cases) {
        const TCommandRun run = Export(arguments);
        EXPECT_EQ(run.ExitCode, code) << arguments << "\n" << run.Out;
        EXPECT_FALSE(run.Out.empty()) << arguments;
    }
    // None of the refused runs may leave o.rdf behind, and every one of them must print a message.
    EXPECT_FALSE(std::filesystem::exists(out));
}

} // namespace
