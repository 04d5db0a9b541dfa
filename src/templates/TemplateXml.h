#pragma once

// Reading of the template and catalogue documents, shared by both template
// families. Only direct children are looked at, names compare byte for byte,
// and the tree is never changed. Faults go to the caller's raise function, so
// that each family keeps its own exception class.

#include "foundation/Unicode.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlParser.h"

#include <memory>
#include <string>
#include <vector>

namespace TemplateXml {

using XML::TElement;

// The first child of that name, or null.
inline const TElement* Child(const TElement& element, const char* name) {
    return element.HasElement(TName(name)) ? element.GetElement(TName(name)) : nullptr;
}

// Every child of that name, in document order.
inline std::vector<const TElement*> Children(const TElement& element, const char* name) {
    std::vector<const TElement*> found;
    const unsigned count = element.GetElementCount();
    for (unsigned i = 0; i < count; ++i) {
        const TElement* child = element.GetElement(i);
        if (child->GetName() == name)
            found.push_back(child);
    }
    return found;
}

inline bool Has(const TElement& element, const char* attribute) { return element.HasAttribute(TName(attribute)); }

inline std::string Value(const TElement& element, const char* attribute) {
    return element.GetAttribute(TName(attribute))->GetValue().GetValue();
}

// Calls set with the attribute's value when the attribute is present.
template <class TSet>
void IfPresent(const TElement& element, const char* attribute, TSet&& set) {
    if (Has(element, attribute))
        set(TUnicode(Value(element, attribute)));
}

// Calls set with the text of the first child of that name, if there is one.
template <class TSet>
void IfChild(const TElement& element, const char* name, TSet&& set) {
    if (const TElement* child = Child(element, name))
        set(child->GetText());
}

// "TRUE" is true and "FALSE" false; any other text is raised.
template <class TRaise>
bool ReadBoolean(const std::string& value, TRaise&& raise) {
    if (value == "TRUE")
        return true;
    if (value == "FALSE")
        return false;
    raise("\"" + value + "\" is not a legal value for a boolean attribute.");
    return false;
}

// The root element of what the parser returned, which must be named rootName.
template <class TRaise>
const TElement& CheckedRoot(const XML::TDocument* document, const XML::TParser& parser, const char* rootName,
                            TRaise&& raise) {
    if (!document)
        raise(XML::ParseFailureText(parser));
    const TElement* root = document->GetRootElement();
    if (!root || root->GetName() != rootName)
        raise(std::string("Root element!=\"") + rootName + "\".");
    return *root;
}

// The templates of the root's "Template" children, read by readTemplate; the
// names must be unique, there must be one at least, and the root's "Default"
// attribute, if any, must name one of them.
template <class TTemplates, class TReadTemplate, class TRaise>
std::unique_ptr<TTemplates> ReadTemplateList(const TElement& root, TReadTemplate&& readTemplate, TRaise&& raise) {
    auto templates = std::make_unique<TTemplates>();
    for (const TElement* element : Children(root, "Template")) {
        const auto templ = readTemplate(*element);
        if (templates->Contains(templ.GetName()))
            raise("Template '" + templ.GetName().GetValue() + "' occurred more than once.");
        templates->Add(templ);
    }
    if (templates->Count() == 0)
        raise("'Templates' element must at least contain one 'Template' element.");
    if (Has(root, "Default")) {
        const std::string name = Value(root, "Default");
        if (!templates->Contains(TUnicode(name)))
            raise("Could not find the default template named '" + name + "'.");
        templates->SetDefault(TUnicode(name));
    }
    return templates;
}

// The field descriptions of the root's "Desc" children, read by readDesc; the
// IDs must be unique and there must be one at least.
template <class TCatalogue, class TReadDesc, class TRaise>
std::unique_ptr<TCatalogue> ReadDescList(const TElement& root, TReadDesc&& readDesc, TRaise&& raise) {
    auto catalogue = std::make_unique<TCatalogue>();
    const unsigned count = root.GetElementCount();
    for (unsigned i = 0; i < count; ++i) {
        const TElement& element = *root.GetElement(i);
        if (element.GetName() != "Desc")
            continue;
        const auto desc = readDesc(element);
        if (catalogue->Contains(desc.GetID()))
            raise("Desc '" + desc.GetID() + "' occurred more than once.");
        catalogue->Add(desc);
    }
    if (catalogue->Count() == 0)
        raise("'" + root.GetName().GetValue() + "' element must at least contain one 'Desc' element.");
    return catalogue;
}

} // namespace TemplateXml
