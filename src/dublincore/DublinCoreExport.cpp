#include "dublincore/DublinCoreExport.h"

#include "foundation/FileUtils.h"
#include "foundation/Shell.h"
#include "foundation/StopRequest.h"
#include "foundation/Tracker.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlWriter.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ResourceDescription.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>

namespace DublinCore {

namespace {

// Zero-pads to two digits: 7 gives "07" and 12 stays "12".
std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The unreserved characters of a URI, which never need percent-encoding.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// strchr finds the string's own terminator when c is 0, so byte 0 is excluded explicitly rather
// than counted as a sub-delimiter.
bool IsSubDelimiter(unsigned char c) { return std::strchr("!$&'()*+,;=", c) != nullptr && c != '\0'; }

// Sub-delimiters plus the general delimiters; byte 0 is again excluded for the same strchr reason.
bool IsReserved(unsigned char c) { return IsSubDelimiter(c) || (c != '\0' && std::strchr(":/?#[]@", c) != nullptr); }

// Copies each byte for which keep is true and writes every other byte as "%" and two uppercase hex
// digits. A blank (0x20) gives "%20", and a two-byte UTF-8 letter gives two escapes. The result
// only grows, so reserving the input size saves the first reallocations.
template <class TKeep>
std::string PercentEncode(const std::string& text, TKeep keep) {
    static const char Hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (unsigned char c : text) {
        if (keep(c)) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            // The high nibble, then the low nibble, of the unsigned byte; both index 0 to 15 of
            // Hex.
            encoded.push_back(Hex[c >> 4]);
            encoded.push_back(Hex[c & 0x0F]);
        }
    }
    return encoded;
}

// Appends the new child; the parent owns it from then on.
void AppendOwned(XML::TElement& parent, XML::TElement* child) {
    // The unique_ptr deletes the child if AppendElement throws; ownership is handed over only
    // after the append returns.
    std::unique_ptr<XML::TElement> owner(child);
    parent.AppendElement(owner.get());
    owner.release();
}

// The root carries the three namespace declarations that every "rdf:", "dc:" and "dcterms:" name
// in the document relies on.
XML::TElement* NewRoot() {
    auto* root = new XML::TElement(TName("rdf:RDF"));
    root->AddAttribute(TName("xmlns:rdf"), TAttributeValue(RdfNamespace));
    root->AddAttribute(TName("xmlns:dc"), TAttributeValue(ElementsNamespace));
    root->AddAttribute(TName("xmlns:dcterms"), TAttributeValue(TermsNamespace));
    return root;
}

// The "rdf:about" value of the description, or "" for none.
std::string AboutOf(const Dravono::TResourceDescription& description, const std::string& baseFolder) {
    // A URI resource keeps its stored text, with only the bytes a URI cannot hold escaped; any
    // other resource is treated as a file. An empty file name yields "", so the caller adds no
    // "rdf:about".
    if (description.GetResourceType() == Dravono::TResourceDescription::URI)
        return EncodeURI(description.GetURI().GetValue());
    const std::string path = description.GetFile().GetFullName();
    return path.empty() ? "" : FileURI(path, baseFolder);
}

// The element on one line, as the XML writer lays it out without line breaks.
std::string OneLine(const XML::TElement& element) {
    // Writes through the XML writer into a string, so EmitElement can reuse its escaping and
    // attribute layout.
    std::ostringstream text;
    element.Write(text, "", true, false);
    return text.str();
}

// One element per line, indented by two blanks per level, but an element
// without child elements whole on its line: blanks and line breaks around a
// field's text would become part of the RDF literal.
void EmitElement(std::string& text, const XML::TElement& element, int depth) {
    // Checks for a stop request once per element, so a large document can be interrupted while it
    // is laid out.
    Shell::CheckStop();
    // Depth 0 for the root, so a description's fields at depth 2 get four blanks.
    const std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    const std::string line = OneLine(element);
    // A leaf, text included, goes out exactly as the writer produced it, so its text gains no
    // surrounding whitespace.
    if (element.GetElementCount() == 0) {
        text += indent + line + "\n";
        return;
    }
    // Markup characters of attribute values are escaped, so the first ">"
    // ends the start tag.
    text += indent + line.substr(0, line.find('>') + 1) + "\n";
    for (unsigned i = 0; i < element.GetElementCount(); ++i)
        EmitElement(text, *element.GetElement(i), depth + 1);
    // The end tag is rebuilt from the element's name, since only the start tag was cut from the
    // one-line text.
    text += indent + "</" + element.GetName().GetValue() + ">\n";
}

std::string DocumentText(const XML::TDocument& document) {
    // The declaration is written by hand because the whole text is assembled here rather than by
    // the document writer.
    std::string text = "<?xml version='1.0' encoding='UTF-8'?>\n";
    EmitElement(text, *document.GetRootElement(), 0);
    return text;
}

void WriteFile(const XML::TDocument& document, const FileUtils::TFileName& fileName) {
    const std::string path = fileName.GetFullName();
    // The file is written in one call from the finished text; a nonzero code is turned into the
    // export error together with its described cause.
    if (int error = FileUtils::WriteWholeFile(path, DocumentText(document)); error != 0)
        throw EExportError(
            EXCEPTION_INFO("DublinCore::ExportDublinCore",
                           "Could not write the file '" + path + "': " + FileUtils::WriteFailureCause(error) + "."));
}

} // namespace

// Month and day default to "01", so a year-only date still gives a full calendar date. For
// example, month 3 with no day gives "-03-01" after the year, and hours 9, minutes 5 add "T09:05".
std::string FormatDate(const Dravono::TDate& date) {
    const Utils::TDate day = date.GetDate();
    std::string text = std::to_string(day.GetYear());
    text += "-" + (day.HasMonth() ? TwoDigits(day.GetMonth()) : std::string("01"));
    text += "-" + (day.HasDay() ? TwoDigits(day.GetDay()) : std::string("01"));
    // An hour of -1 marks a date without a time; minutes are then ignored.
    if (date.GetHours() != -1)
        text += "T" + TwoDigits(date.GetHours()) + ":" + TwoDigits(date.GetMinutes());
    return text;
}

std::string EncodeURI(const std::string& uri) {
    // "%" is kept so text that is already escaped is not escaped a second time, while blanks and
    // non-ASCII bytes are encoded.
    return PercentEncode(uri, [](unsigned char c) { return IsUnreserved(c) || IsReserved(c) || c == '%'; });
}

// A relative path is joined to baseFolder, or to the process's current folder when baseFolder is
// empty, then normalised so that "." and ".." parts disappear.
std::string FileURI(const std::string& path, const std::string& baseFolder) {
    std::filesystem::path file(path);
    if (file.is_relative())
        file = (baseFolder.empty() ? std::filesystem::current_path() : std::filesystem::path(baseFolder)) / file;
    const std::string absolute = file.lexically_normal().string();
    return "file://" + PercentEncode(absolute, [](unsigned char c) {
               return IsUnreserved(c) || IsSubDelimiter(c) || c == '/' || c == ':' || c == '@';
           });
}

// An empty text adds no element at all, so an empty field leaves no trace in the output.
void WriteText(XML::TElement& parent, const char* name, const TUnicode& text) {
    if (text.IsEmpty())
        return;
    XML::TElement* element = parent.AddElement(TName(name));
    // Character data would lose blanks at either end, and a carriage return.
    const std::string& value = text.GetValue();
    // front() and back() rely on the early return for an empty text. Exact text is used only when
    // a carriage return or leading or trailing whitespace would otherwise be lost.
    if (value.find('\r') != std::string::npos || std::isspace(static_cast<unsigned char>(value.front())) ||
        std::isspace(static_cast<unsigned char>(value.back())))
        element->AddExactText(text);
    else
        element->SetText(text);
}

// Each entry becomes its own element with the same name, in list order; empty entries are skipped
// by WriteText.
void WriteTextList(XML::TElement& parent, const char* name, const Dravono::TStringList& list) {
    for (int i = 0; i < list.Count(); ++i)
        WriteText(parent, name, list.Get(i));
}

void WriteDate(XML::TElement& parent, const char* name, const Dravono::TDate& date) {
    if (date.HasContent())
        parent.AddElement(TName(name), TUnicode(FormatDate(date)));
}

void WriteDateList(XML::TElement& parent, const char* name, const Dravono::TDateList& list) {
    for (int i = 0; i < list.Count(); ++i)
        WriteDate(parent, name, list.Get(i));
}

// Writes an interval as "start/end". With only an end the text is "/end", and with only a start it
// is the start alone. A range without content adds nothing.
void FormatDateRange(XML::TElement& parent, const char* name, const Dravono::TDateRange& range) {
    if (!range.HasContent())
        return;
    const Dravono::TDate start = range.GetStart();
    const Dravono::TDate end = range.GetEnd();
    std::string text = start.HasContent() ? FormatDate(start) : "";
    if (end.HasContent())
        text += "/" + FormatDate(end);
    parent.AddElement(TName(name), TUnicode(text));
}

// The unique_ptr frees the partly filled element if a writer throws. The caller receives it only
// after every field is written.
XML::TElement* BuildDescription(const Dravono::TResourceDescription& description, const std::string& baseFolder) {
    auto element = std::make_unique<XML::TElement>(TName("rdf:Description"));
    if (const std::string about = AboutOf(description, baseFolder); !about.empty())
        element->AddAttribute(TName("rdf:about"), TAttributeValue(about));
    XML::TElement& e = *element;
    const auto& titles = description.GetTitles();
    const auto& text = description.GetDescription();
    const auto& dates = description.GetDates();
    const auto& format = description.GetFormat();
    const auto& identifiers = description.GetIdentifiers();
    const auto& coverage = description.GetCoverage();
    const auto& audience = description.GetAudience();
    const auto& relations = description.GetRelations();
    // This order is the element order of the output; each writer adds nothing for an empty field.
    WriteText(e, "dc:title", titles.GetTitle());
    WriteTextList(e, "dcterms:alternative", titles.GetAlternativeTitles());
    WriteText(e, "dc:description", text.GetDescription());
    WriteText(e, "dcterms:tableOfContents", text.GetTableOfContents());
    WriteText(e, "dcterms:abstract", text.GetAbstract());
    WriteTextList(e, "dc:creator", description.GetCreators());
    WriteTextList(e, "dc:subject", description.GetSubjects().GetSubjects());
    WriteTextList(e, "dc:publisher", description.GetPublishers());
    WriteTextList(e, "dc:contributor", description.GetContributors());
    WriteDateList(e, "dc:date", dates.GetDates());
    WriteDate(e, "dcterms:created", dates.GetCreated());
    FormatDateRange(e, "dcterms:valid", dates.GetValid());
    FormatDateRange(e, "dcterms:available", dates.GetAvailable());
    WriteDate(e, "dcterms:issued", dates.GetIssued());
    WriteDateList(e, "dcterms:modified", dates.GetModified());
    WriteDate(e, "dcterms:dateAccepted", dates.GetAccepted());
    WriteDate(e, "dcterms:dateCopyrighted", dates.GetCopyrighted());
    WriteDate(e, "dcterms:dateSubmitted", dates.GetSubmitted());
    WriteText(e, "dc:format", format.GetFormat());
    WriteText(e, "dcterms:extent", format.GetFormatExtent());
    WriteText(e, "dcterms:medium", format.GetFormatMedium());
    WriteTextList(e, "dc:type", description.GetTypes());
    WriteTextList(e, "dc:identifier", identifiers.GetIdentifiers());
    WriteText(e, "dcterms:bibliographicCitation", identifiers.GetBibliographicCitation());
    WriteTextList(e, "dc:source", description.GetSources());
    WriteTextList(e, "dc:language", description.GetLanguages());
    WriteTextList(e, "dc:coverage", coverage.GetCoverage());
    WriteTextList(e, "dcterms:spatial", coverage.GetSpatialCoverage());
    WriteTextList(e, "dcterms:temporal", coverage.GetTemporalCoverage());
    WriteText(e, "dcterms:audience", audience.GetAudience());
    WriteText(e, "dcterms:educationLevel", audience.GetEducationLevel());
    WriteText(e, "dcterms:mediator", audience.GetMediator());
    WriteTextList(e, "dc:rights", description.GetRights().GetRights());
    WriteTextList(e, "dc:relation", relations.GetRelations());
    WriteTextList(e, "dcterms:isVersionOf", relations.GetIsVersionOf());
    WriteTextList(e, "dcterms:hasVersion", relations.GetHasVersion());
    WriteTextList(e, "dcterms:isReplacedBy", relations.GetIsReplacedBy());
    WriteTextList(e, "dcterms:replaces", relations.GetReplaces());
    WriteTextList(e, "dcterms:isRequiredBy", relations.GetIsRequiredBy());
    WriteTextList(e, "dcterms:requires", relations.GetRequires());
    WriteTextList(e, "dcterms:isPartOf", relations.GetIsPartOf());
    WriteTextList(e, "dcterms:hasPart", relations.GetHasPart());
    WriteTextList(e, "dcterms:isReferencedBy", relations.GetIsReferencedBy());
    WriteTextList(e, "dcterms:references", relations.GetReferences());
    WriteTextList(e, "dcterms:isFormatOf", relations.GetIsFormatOf());
    WriteTextList(e, "dcterms:hasFormat", relations.GetHasFormat());
    WriteTextList(e, "dcterms:conformsTo", relations.GetConformsTo());
    return element.release();
}

// The document sits in a unique_ptr until the description is appended, so an exception while
// building frees what was made.
XML::TDocument* BuildDocument(const Dravono::TResourceDescription& description, const std::string& baseFolder) {
    auto* root = NewRoot();
    auto document = std::make_unique<XML::TDocument>(root);
    AppendOwned(*root, BuildDescription(description, baseFolder));
    return document.release();
}

XML::TDocument* BuildStudyDocument(const Dravono::TStudy& study) {
    auto* root = NewRoot();
    auto document = std::make_unique<XML::TDocument>(root);
    // Computed once, so every file resource of the study is resolved against the folder of the
    // study file.
    const std::string folder = StudyFolder(study);
    const Dravono::TExternalResources& resources = study.GetExternalResources();
    for (int i = 0; i < resources.ExtResDefCount(); ++i) {
        // Checks for a stop request before each resource definition.
        Shell::CheckStop();
        const Dravono::TResourceDescription& description = resources.GetExtResDef(i)->GetResourceDescription();
        AppendOwned(*root, BuildDescription(description, folder));
    }
    return document.release();
}

void ExportDublinCore(const Dravono::TResourceDescription& description, const FileUtils::TFileName& fileName,
                      const std::string& baseFolder) {
    TRACK_MSG("DublinCore::ExportDublinCore", fileName.GetFullName());
    // An existing file breaks the precondition here, before anything is built or written.
    INVARIANT(!FileUtils::FileExists(fileName), "The file '" + fileName.GetFullName() + "' already exists.",
              "DublinCore::ExportDublinCore");
    std::unique_ptr<XML::TDocument> document(BuildDocument(description, baseFolder));
    WriteFile(*document, fileName);
}

// A relative study file name is first made absolute against the current folder, then its parent
// folder is taken.
std::string StudyFolder(const Dravono::TStudy& study) {
    const std::filesystem::path file(study.GetFileName().GetFullName());
    return std::filesystem::absolute(file).parent_path().string();
}

} // namespace DublinCore

// Does the same as the one-description export, but with every resource definition of the study
// resolved against the study's folder.
void ExportDublinCore(const Dravono::TStudy& study, const FileUtils::TFileName& fileName) {
    TRACK_MSG("ExportDublinCore", fileName.GetFullName());
    INVARIANT(!FileUtils::FileExists(fileName), "The file '" + fileName.GetFullName() + "' already exists.",
              "ExportDublinCore");
    std::unique_ptr<XML::TDocument> document(DublinCore::BuildStudyDocument(study));
    DublinCore::WriteFile(*document, fileName);
}
