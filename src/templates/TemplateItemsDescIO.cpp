#include "templates/TemplateItemsDescIO.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "foundation/XmlParser.h"

namespace TemplateItemsDescIO {

namespace {

using XML::TElement;

[[noreturn]] void InvalidOp(const std::string& message) {
    throw ETemplateItemsDescIOError(EXCEPTION_INFO("InvalidOp", message));
}

[[noreturn]] void ParseError(const std::string& message) { throw EParseError(EXCEPTION_INFO("ParseError", message)); }

bool Has(const TElement& element, const char* attribute) { return element.HasAttribute(TName(attribute)); }

std::string Value(const TElement& element, const char* attribute) {
    return element.GetAttribute(TName(attribute))->GetValue().GetValue();
}

bool StringToBool(const std::string& text) {
    if (text == "TRUE")
        return true;
    if (text == "FALSE")
        return false;
    ParseError("\"" + text + "\" is not a legal value for a boolean attribute.");
}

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

std::unique_ptr<Templates::TTemplateItemsDesc> ReadDescs(const TElement& root) {
    auto catalogue = std::make_unique<Templates::TTemplateItemsDesc>();
    const unsigned count = root.GetElementCount();
    for (unsigned i = 0; i < count; ++i) {
        const TElement& element = *root.GetElement(i);
        if (element.GetName() != "Desc")
            continue;
        Templates::TItemDesc desc = ReadDesc(element);
        if (catalogue->Contains(desc.GetID()))
            ParseError("Desc '" + desc.GetID() + "' occurred more than once.");
        catalogue->Add(desc);
    }
    if (catalogue->Count() == 0)
        ParseError("'TemplateItemsDesc' element must at least contain one 'Desc' element.");
    return catalogue;
}

} // namespace

std::unique_ptr<Templates::TTemplateItemsDesc> ReadItemsDesc(const FileUtils::TFileName& fileName) {
    TRACK_MSG("TemplateItemsDescIO::ReadItemsDesc", fileName.GetFullName());
    if (!FileUtils::FileExists(fileName))
        InvalidOp("Can't find file '" + fileName.GetFullName() + "'");
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseFile(fileName.GetFullName()));
    if (!document)
        ParseError(XML::ParseFailureText(parser));
    const TElement* root = document->GetRootElement();
    if (!root || root->GetName() != "TemplateItemsDesc")
        ParseError("Root element!=\"TemplateItemsDesc\".");
    return ReadDescs(*root);
}

} // namespace TemplateItemsDescIO
