/*
 * Loads the field-description catalogue from an XML file. ReadItemsDesc first checks that the file
 * exists, then parses it and verifies the root name and that BackVersion equals CurrentVersion
 * exactly. After that it builds one TItemDesc per entry through ReadDesc. ID and Label are
 * required attributes, the five texts are optional child elements, and the three flags are
 * optional attributes that default to false.
 */
#include "templates/resdesc/ResDescTemplateItemsDescIO.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "templates/TemplateXml.h"

namespace ResDescTemplateItemsDescIO {

namespace {

using XML::TElement;

// A missing file raises ETemplateItemsDescIOError, which is kept apart from the EParseError used
// for format errors.
[[noreturn]] void InvalidOp(const std::string& message) {
    throw ETemplateItemsDescIOError(EXCEPTION_INFO("InvalidOp", message));
}

[[noreturn]] void ParseError(const std::string& message) { throw EParseError(EXCEPTION_INFO("ParseError", message)); }

using TemplateXml::Has;
using TemplateXml::Value;

bool ReadBoolean(const std::string& value) { return TemplateXml::ReadBoolean(value, ParseError); }

// Only the one current version is accepted, unlike the templates reader, which takes a list.
void CheckVersion(const TElement& root) {
    if (!Has(root, "BackVersion"))
        ParseError("Root element is missing attribute \"BackVersion\".");
    const std::string version = Value(root, "BackVersion");
    if (version != CurrentVersion)
        ParseError("Wrong version (" + version + "), \"" + CurrentVersion + "\" expected.");
}

ResDescTemplates::TItemDesc ReadDesc(const TElement& element) {
    // These checks test presence only, so ID="" passes them and the TItemDesc constructor then
    // raises ETemplatesError.
    if (!Has(element, "ID"))
        ParseError("ID attribute is missing.");
    if (!Has(element, "Label"))
        ParseError("Label attribute is missing.");
    ResDescTemplates::TItemDesc desc(Value(element, "ID"));
    desc.SetLabel(TUnicode(Value(element, "Label")));
    using TTextSetter = void (ResDescTemplates::TItemDesc::*)(const TUnicode&);
    // Maps each optional child element to its setter, so the loop below handles all five texts
    // alike.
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
    // Each flag is set explicitly, and an absent attribute yields false, so Mandatory, Recommended
    // and DublinCore are false unless the XML says otherwise.
    for (const auto& [name, set] : flags)
        (desc.*set)(Has(element, name) ? ReadBoolean(Value(element, name)) : false);
    return desc;
}

} // namespace

std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> ReadItemsDesc(const FileUtils::TFileName& fileName) {
    TRACK_MSG("ResDescTemplateItemsDescIO::ReadItemsDesc", fileName.GetFullName());
    // Checked before parsing, so a missing file gets its own message naming the full path.
    if (!FileUtils::FileExists(fileName))
        InvalidOp("Can't find file '" + fileName.GetFullName() + "'");
    XML::TParser parser;
    std::unique_ptr<XML::TDocument> document(parser.ParseFile(fileName.GetFullName()));
    const TElement& root = TemplateXml::CheckedRoot(document.get(), parser, "ResDescTemplateItemsDesc", ParseError);
    CheckVersion(root);
    return TemplateXml::ReadDescList<ResDescTemplates::TTemplateItemsDesc>(root, ReadDesc, ParseError);
}

} // namespace ResDescTemplateItemsDescIO
