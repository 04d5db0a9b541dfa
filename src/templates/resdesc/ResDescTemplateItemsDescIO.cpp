#include "templates/resdesc/ResDescTemplateItemsDescIO.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "foundation/XmlParser.h"

namespace ResDescTemplateItemsDescIO {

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

bool ReadBoolean(const std::string& value) {
    if (value == "TRUE")
        return true;
    if (value == "FALSE")
        return false;
    ParseError("\"" + value + "\" is not a legal value for a boolean attribute.");
}

void CheckVersion(const TElement& root) {
    if (!Has(root, "BackVersion"))
        ParseError("Root element is missing attribute \"BackVersion\".");
    const std::string version = Value(root, "BackVersion");
    if (version != CurrentVersion)
        ParseError("Wrong version (" + version + "), \"" + CurrentVersion + "\" expected.");
}

ResDescTemplates::TItemDesc ReadDesc(const TElement& element) {
    if (!Has(element, "ID"))
        ParseError("ID attribute is missing.");
    if (!Has(element, "Label"))
        ParseError("Label attribute is missing.");
    ResDescTemplates::TItemDesc desc(Value(element, "ID"));
    desc.SetLabel(TUnicode(Value(element, "Label")));
    using TTextSetter = void (ResDescTemplates::TItemDesc::*)(const TUnicode&);
    const std::pair<const char*, TTextSetter> texts[] = {
        {"Definition", &ResDescTemplates::TItemDesc::SetDefinition},
        {"Purpose", &ResDescTemplates::TItemDesc::SetPurpose},
        {"Notes", &ResDescTemplates::TItemDesc::SetNotes},
        {"NotToBeConfusedWith", &ResDescTemplates::TItemDesc::SetNotToBeConfusedWith},
        {"Examples", &ResDescTemplates::TItemDesc::SetExamples},
    };
    for (const auto& [name, set] : texts)
        if (element.HasElement(TName(name)))
            (desc.*set)(element.GetElement(TName(name))->GetText());
    using TFlagSetter = void (ResDescTemplates::TItemDesc::*)(bool);
    const std::pair<const char*, TFlagSetter> flags[] = {
        {"Mandatory", &ResDescTemplates::TItemDesc::SetMandatory},
        {"Recommended", &ResDescTemplates::TItemDesc::SetRecommended},
        {"DublinCore", &ResDescTemplates::TItemDesc::SetDublinCore},
    };
    for (const auto& [name, set] : flags)
        (desc.*set)(Has(element, name) ? ReadBoolean(Value(element, name)) : false);
    return desc;
}

std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> ReadCatalogue(const TElement& root) {
    auto catalogue = std::make_unique<ResDescTemplates::TTemplateItemsDesc>();
    const unsigned count = root.GetElementCount();
    for (unsigned i = 0; i < count; ++i) {
        const TElement& element = *root.GetElement(i);
        if (element.GetName() != "Desc")
            continue;
        ResDescTemplates::TItemDesc desc = ReadDesc(element);
        if (catalogue->Contains(desc.GetID()))
            ParseError("Desc '" + desc.GetID() + "' occurred more than once.");
        catalogue->Add(desc);
    }
    if (catalogue->Count() == 0)
        ParseError("'ResDescTemplateItemsDesc' element must at least contain one 'Desc' element.");
    return catalogue;
}

} // namespace

std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> ReadItemsDesc(const FileUtils::TFileName& fileName) {
    TRACK_MSG("ResDescTemplateItemsDescIO::ReadItemsDesc", fileName.GetFullName());
    if (!FileUtils::FileExists(fileName))
        InvalidOp("Can't find file '" + fileName.GetFullName() + "'");
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseFile(fileName.GetFullName()));
    if (!document)
        ParseError(XML::ParseFailureText(parser));
    const TElement* root = document->GetRootElement();
    if (!root || root->GetName() != "ResDescTemplateItemsDesc")
        ParseError("Root element!=\"ResDescTemplateItemsDesc\".");
    CheckVersion(*root);
    return ReadCatalogue(*root);
}

} // namespace ResDescTemplateItemsDescIO
