#pragma once

// What both template families keep alike: the items of a tab, the descriptive
// fields of a template, the list of templates with its default, and the
// catalogue of field descriptions. Refusals go to the
// caller's raise function, so that each family keeps its own exception class.

#include "foundation/Date.h"
#include "foundation/Shared.h"
#include "foundation/Unicode.h"

#include <map>
#include <string>
#include <vector>

namespace TemplateCommon {

std::string IndexMessage(int index);

// The local date of today.
Utils::TDate Today();

// The items of one tab, shared with the holders that At hands out. A copy
// holds clones of the items, made by the CloneTabItem of the item's family.
template <class TItem>
class TTabItemList {
public:
    TTabItemList() = default;

    TTabItemList(const TTabItemList& other) {
        MItems.reserve(other.MItems.size());
        for (const auto& item : other.MItems)
            MItems.emplace_back(CloneTabItem(*item.operator->()));
    }

    TTabItemList& operator=(const TTabItemList&) = delete;

    void Add(Memory::TShared<TItem> item) { MItems.push_back(item); }

    int Count() const { return static_cast<int>(MItems.size()); }

    // A further holder of the item; index from 0 to Count()-1, any other is
    // refused.
    template <class TRaise>
    Memory::TShared<TItem> At(int index, TRaise&& raise) const {
        if (index < 0 || index >= Count())
            raise(IndexMessage(index));
        return MItems[static_cast<std::size_t>(index)];
    }

private:
    std::vector<Memory::TShared<TItem>> MItems;
};

// The descriptive fields of a template: version "1.0", creation and
// modification date today, until they are set.
class TTemplateDescription {
public:
    explicit TTemplateDescription(const TUnicode& name);

    TUnicode GetName() const;

    void SetVersion(const TUnicode& version);
    void SetOrganization(const TUnicode& organization);
    void SetAuthor(const TUnicode& author);
    void SetDescription(const TUnicode& description);
    void SetCreated(const Utils::TDate& date);
    void SetModified(const Utils::TDate& date);

    TUnicode GetVersion() const;
    TUnicode GetOrganization() const;
    TUnicode GetAuthor() const;
    TUnicode GetDescription() const;
    const Utils::TDate& GetCreated() const;
    const Utils::TDate& GetModified() const;

private:
    TUnicode MName;
    TUnicode MVersion = "1.0";
    TUnicode MOrganization;
    TUnicode MAuthor;
    TUnicode MDescription;
    Utils::TDate MCreated = Today();
    Utils::TDate MModified = MCreated;
};

// Templates with unique non-empty names, in the order of adding, and the name
// of the default one (empty for none).
template <class TTemplate>
class TTemplateList {
public:
    // Stores a copy; refuses an empty or already used name.
    template <class TRaise>
    void Add(const TTemplate& templ, TRaise&& raise) {
        const TUnicode name = templ.GetName();
        if (name.IsEmpty())
            raise("Template name cannot be empty.");
        if (Contains(name))
            raise("There is already a template named '" + name.GetValue() + "'.");
        MTemplates.emplace_back(templ);
    }

    // The empty name means no default; any other must name a stored template.
    template <class TRaise>
    void SetDefault(const TUnicode& name, TRaise&& raise) {
        if (!name.IsEmpty() && !Contains(name))
            raise("There is no template named '" + name.GetValue() + "'.");
        MDefault = name;
    }

    int Count() const { return static_cast<int>(MTemplates.size()); }

    bool Contains(const TUnicode& name) const {
        for (const TTemplate& templ : MTemplates)
            if (templ.GetName() == name)
                return true;
        return false;
    }

    // Index from 0 to Count()-1; any other is refused.
    template <class TRaise>
    const TTemplate& At(int index, TRaise&& raise) const {
        if (index < 0 || index >= Count())
            raise(IndexMessage(index));
        return MTemplates[static_cast<std::size_t>(index)];
    }

    const TUnicode& GetDefault() const { return MDefault; }

private:
    std::vector<TTemplate> MTemplates;
    TUnicode MDefault;
};

// Field descriptions by their unique IDs.
template <class TDesc>
class TDescMap {
public:
    // Stores a copy; refuses an ID that is already used.
    template <class TRaise>
    void Add(const TDesc& desc, TRaise&& raise) {
        const std::string id = desc.GetID();
        if (Contains(id))
            raise("Already contains a item with ID='" + id + "'.");
        MDescs.emplace(id, desc);
    }

    int Count() const { return static_cast<int>(MDescs.size()); }

    bool Contains(const std::string& id) const { return MDescs.count(id) != 0; }

    // The description of that ID, or null.
    const TDesc* Find(const std::string& id) const {
        auto found = MDescs.find(id);
        return found == MDescs.end() ? nullptr : &found->second;
    }

    // The description of that ID; an unknown ID is refused.
    template <class TRaise>
    const TDesc& Get(const std::string& id, TRaise&& raise) const {
        const TDesc* desc = Find(id);
        if (!desc)
            raise("There is no item with ID='" + id + "'.");
        return *desc;
    }

private:
    std::map<std::string, TDesc> MDescs;
};

} // namespace TemplateCommon
