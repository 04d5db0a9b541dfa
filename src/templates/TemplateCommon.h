#pragma once

// What both template families keep alike: the list of templates with its
// default, and the creation date of a new template. Refusals go to the
// caller's raise function, so that each family keeps its own exception class.

#include "foundation/Date.h"
#include "foundation/Unicode.h"

#include <string>
#include <vector>

namespace TemplateCommon {

std::string IndexMessage(int index);

// The local date of today.
Utils::TDate Today();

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

} // namespace TemplateCommon
