#pragma once

// The resource descriptions of a study as Dublin Core metadata in RDF/XML: one
// "rdf:Description" per description, with up to 47 elements of the Dublin Core
// element set and terms in a fixed order.
//
// "rdf:about" names the resource: for a file, "file://" and its absolute path
// (a relative name is taken from the given base folder, the study's folder);
// for a URI, the URI as stored. Both are percent-encoded where a URI may not
// hold the byte as it is (blanks, non-ASCII letters, control characters), so
// that RDF readers get a proper IRI.

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/Unicode.h"

#include <string>

namespace Dravono {
class TDate;
class TDateList;
class TDateRange;
class TStringList;
class TResourceDescription;
class TStudy;
} // namespace Dravono

namespace XML {
class TDocument;
class TElement;
} // namespace XML

namespace DublinCore {

// The output file could not be written; nothing of it is left behind.
DECLARE_EXCEPTION(EExportError);

inline constexpr const char* RdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr const char* ElementsNamespace = "http://purl.org/dc/elements/1.1/";
inline constexpr const char* TermsNamespace = "http://purl.org/dc/terms/";

// "YYYY-MM-DD", with "-01" for a missing month or day, and "Thh:mm" when the
// date has a time. The date must have a year.
std::string FormatDate(const Dravono::TDate& date);

// Percent-encodes every byte that a URI may not hold as it is; "%" and the
// reserved characters stay.
std::string EncodeURI(const std::string& uri);
// "file://" and the path made absolute against baseFolder (the current folder
// when baseFolder is empty), every byte outside the unreserved characters,
// "/" and the sub-delimiters percent-encoded.
std::string FileURI(const std::string& path, const std::string& baseFolder);

// Element writers: each appends to parent what its kind of field gives (nothing
// for an empty value).
void WriteText(XML::TElement& parent, const char* name, const TUnicode& text);
void WriteTextList(XML::TElement& parent, const char* name, const Dravono::TStringList& list);
void WriteDate(XML::TElement& parent, const char* name, const Dravono::TDate& date);
void WriteDateList(XML::TElement& parent, const char* name, const Dravono::TDateList& list);
void FormatDateRange(XML::TElement& parent, const char* name, const Dravono::TDateRange& range);

// A new "rdf:Description" element that the caller owns.
XML::TElement* BuildDescription(const Dravono::TResourceDescription& description, const std::string& baseFolder);
// New documents that the caller owns: one description, or every description
// of the study in the order of its resource definitions.
XML::TDocument* BuildDocument(const Dravono::TResourceDescription& description, const std::string& baseFolder);
XML::TDocument* BuildStudyDocument(const Dravono::TStudy& study);

// Writes the document of one description into a new file. An existing file is
// a broken precondition; a file that cannot be written raises EExportError.
void ExportDublinCore(const Dravono::TResourceDescription& description, const FileUtils::TFileName& fileName,
                      const std::string& baseFolder);

// The folder of the study file, against which resource file names are resolved.
std::string StudyFolder(const Dravono::TStudy& study);

} // namespace DublinCore

// Writes the descriptions of all resource definitions of the study into a new
// file, as DublinCore::ExportDublinCore does for one.
void ExportDublinCore(const Dravono::TStudy& study, const FileUtils::TFileName& fileName);
