#pragma once

// The body of one template tab, shared by the pages of documentation, file
// description, variable documentation and resource-description tabs. Each
// page passes Read(kind, accessor), which narrows the accessor to the class
// that the page expects for the kind and reads the value, or answers nothing:
// an item of a kind the page does not show, or one whose accessor belongs to
// another level (a field placed on a tab of another section), is skipped, for
// its content and for the content test alike. So is an item whose field ID
// has no accessor.

#include "foundation/Unicode.h"
#include "views/HtmlPage.h"
#include "views/ItemLines.h"

#include <optional>
#include <ostream>
#include <string>

namespace Views {

// Field IDs are plain text in one template model and validated text in the other.
inline const std::string& IdText(const std::string& id) {
    return id;
}
inline const std::string& IdText(const TUnicode& id) {
    return id.GetValue();
}

template <class TTab, class TRegistry, class TRead>
std::optional<TItemValue> ReadTabItem(const TTab& tab, int index, const TRegistry& registry, const TRead& read) {
    auto item = tab.Item(index);
    std::string id = IdText(item->GetID());
    if (!registry.Contains(id))
        return std::nullopt;
    auto edit = registry.Get(id);
    return read(item->GetKind(), *edit.operator->());
}

template <class TTab, class TCatalogue, class TRegistry, class TRead>
void WriteTabBody(std::ostream& out, const TTab& tab, const TCatalogue& catalogue, const TRegistry& registry,
                  const TRead& read) {
    for (int i = 0; i < tab.ItemCount(); ++i) {
        std::optional<TItemValue> value = ReadTabItem(tab, i, registry, read);
        if (!value || !value->Lines.Shown)
            continue;
        WriteHeading(out, TUnicode(GetItemLabel(tab.Item(i), catalogue)));
        for (const std::string& line : value->Lines.Lines)
            WriteValueLine(out, line);
    }
}

template <class TTab, class TRegistry, class TRead>
bool TabHasContent(const TTab& tab, const TRegistry& registry, const TRead& read) {
    for (int i = 0; i < tab.ItemCount(); ++i) {
        std::optional<TItemValue> value = ReadTabItem(tab, i, registry, read);
        if (value && value->HasContent)
            return true;
    }
    return false;
}

// Narrows the accessor to TEdit and reads its value with the arguments.
template <class TEdit, class TAccessor, class... TArgs>
std::optional<TItemValue> ReadAs(const TAccessor& edit, const TArgs&... args) {
    const auto* typed = dynamic_cast<const TEdit*>(&edit);
    if (!typed)
        return std::nullopt;
    const auto& value = typed->GetValue(args...);
    return TItemValue{HasContent(value), ValueLines(value)};
}

} // namespace Views
