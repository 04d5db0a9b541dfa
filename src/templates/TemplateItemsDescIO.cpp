/*
 * Reads the field-description catalogue from an XML file. ReadItemsDesc checks that the file
 * exists, parses it and requires the root "TemplateItemsDesc". It then passes each "Desc" child to
 * ReadDesc through ReadDescList, which rejects duplicate IDs and a catalogue with no entries. A
 * missing file raises ETemplateItemsDescIOError, and every content fault raises EParseError.
 */
#include "templates/TemplateItemsDescIO.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "templates/TemplateXml.h"

namespace TemplateItemsDescIO {

namespace {

using XML::TElement;

[[noreturn]] void InvalidOp(const std::string& message) {
    throw ETemplateItemsDescIOError(EXCEPTION_INFO("InvalidOp", message));
}

[[noreturn]] void ParseError(const std::string& message) { throw EParseError(EXCEPTION_INFO("ParseError", message)); }

using TemplateXml::Has;
using TemplateXml::Value;

bool StringToBool(const std::string& text) { return TemplateXml::ReadBoolean(text, ParseError); }

// ID and Label are required. The Text child and DDINO are optional. Recommended and DublinCore are
// false when absent, and any value other than "TRUE" or "FALSE" raises EParseError.
Templates::TItemDesc ReadDesc(const TElement& element) {
    if (!Has(element, "ID"))
        ParseError("ID attribute is missing.");
    if (!Has(element, "Label"))
        ParseError("Label attribute is missing.");
    Templates::TItemDesc desc(Value(element, "ID"));
    desc.SetLabel(TUnicode(Value(element, "Label")));
    if (element.HasElement(TName("Text")))
        desc.SetText(element.GetElement(TName("Text"))->GetText());
    if (Has(element, "DDINO"))
        desc.SetDDINO(TUnicode(Value(element, "DDINO")));
    desc.SetRecommended(Has(element, "Recommended") ? StringToBool(Value(element, "Recommended")) : false);
    desc.SetDublinCore(Has(element, "DublinCore") ? StringToBool(Value(element, "DublinCore")) : false);
    return desc;
}

} // namespace

std::unique_ptr<Templates::TTemplateItemsDesc> ReadItemsDesc(const FileUtils::TFileName& fileName) {
    TRACK_MSG("TemplateItemsDescIO::ReadItemsDesc", fileName.GetFullName());
    // The check runs before parsing, so a missing file raises ETemplateItemsDescIOError instead of
    // a parse error.
    if (!FileUtils::FileExists(fileName))
        InvalidOp("Can't find file '" + fileName.GetFullName() + "'");
    XML::TParser parser;
    // CheckedRoot turns a null document into EParseError carrying the parser's failure text.
    std::unique_ptr<XML::TDocument> document(parser.ParseFile(fileName.GetFullName()));
    const TElement& root = TemplateXml::CheckedRoot(document.get(), parser, "TemplateItemsDesc", ParseError);
    return TemplateXml::ReadDescList<Templates::TTemplateItemsDesc>(root, ReadDesc, ParseError);
}

} // namespace TemplateItemsDescIO
