#pragma once

// The resource-description templates of a study: named templates, each with
// its descriptive fields and one tab group whose tabs list the fields shown,
// in order. Loaded templates are only read.

#include "foundation/CopyProtected.h"
#include "foundation/Date.h"
#include "foundation/Shared.h"
#include "foundation/Unicode.h"
#include "templates/TemplateCommon.h"
#include "templates/resdesc/ResDescTabItems.h"
#include "templates/resdesc/ResDescTemplatesError.h"

#include <memory>

namespace ResDescTemplates {

using TSharedTabItem = Memory::TShared<TTabItem>;

// One named tab. Items are shared with the holders that Item hands out; a copy
// of a tab owns clones of its items.
class TTab {
public:
    TTab();
    TTab(const TTab& other);
    TTab(TTab&& other) noexcept;
    TTab& operator=(const TTab&) = delete;
    ~TTab();

    void SetName(const TUnicode& name);
    // The tab shares the item with the caller.
    void Add(TSharedTabItem item);

    TUnicode GetName() const;
    int ItemCount() const;
    // A further holder of the item; index from 0 to ItemCount()-1.
    TSharedTabItem Item(int index) const;

private:
    struct TTabImpl;
    std::unique_ptr<TTabImpl> MImpl;
};

class TTabGroup {
public:
    TTabGroup();
    TTabGroup(const TTabGroup& other);
    TTabGroup(TTabGroup&& other) noexcept;
    TTabGroup& operator=(const TTabGroup&) = delete;
    ~TTabGroup();

    // Stores a copy of the tab.
    void Add(const TTab& tab);
    int TabCount() const;
    // The stored tab; index from 0 to TabCount()-1.
    const TTab& Tab(int index) const;

private:
    struct TTabGroupImpl;
    std::unique_ptr<TTabGroupImpl> MImpl;
};

class TTemplate : public TemplateCommon::TTemplateDescription {
public:
    // Version "1.0", creation and modification date today, no tabs.
    explicit TTemplate(const TUnicode& name);
    TTemplate(const TTemplate& other);
    TTemplate(TTemplate&& other) noexcept;
    TTemplate& operator=(const TTemplate&) = delete;
    ~TTemplate();

    TTabGroup& TabGroup();
    const TTabGroup& TabGroup() const;

private:
    struct TTemplateImpl;
    std::unique_ptr<TTemplateImpl> MImpl;
};

// The templates, with unique non-empty names, in the order of adding.
class TTemplates : public TCopyProtected {
public:
    TTemplates();
    ~TTemplates() override;

    // Stores a copy; refuses an empty or already used name.
    void Add(const TTemplate& templ);
    // The empty name means no default; any other must name a stored template.
    void SetDefault(const TUnicode& name);

    int Count() const;
    bool Contains(const TUnicode& name) const;
    // The stored template; index from 0 to Count()-1.
    const TTemplate& Template(int index) const;
    TUnicode GetDefault() const;

private:
    struct TTemplatesImpl;
    std::unique_ptr<TTemplatesImpl> MImpl;
};

} // namespace ResDescTemplates
