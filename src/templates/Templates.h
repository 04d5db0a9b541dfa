#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Date.h"
#include "foundation/Shared.h"
#include "foundation/Unicode.h"
#include "templates/TabItem.h"
#include "templates/TemplateCommon.h"
#include "templates/TemplatesError.h"

#include <memory>

namespace Templates {

// One named tab: the fields it shows, in order. Items are shared with the
// holders that Item hands out; a copy of a tab owns copies of its items.
class TTab {
public:
    TTab();
    // Copies the name and clones every item by its kind.
    TTab(const TTab& other);
    TTab(TTab&& other) noexcept;
    TTab& operator=(const TTab&) = delete;
    ~TTab();

    void SetName(const TUnicode& name);
    // The tab shares the item with the caller.
    void AddItem(Memory::TShared<TTabItem> item);

    TUnicode GetName() const;
    int ItemCount() const;
    // A new holder of the stored item; index from 0 to ItemCount()-1.
    Memory::TShared<TTabItem> Item(int index) const;

private:
    struct TTabImpl;
    std::unique_ptr<TTabImpl> MImpl;
};

// The tabs of one documentation section.
class TTabGroup {
public:
    TTabGroup();
    TTabGroup(const TTabGroup& other);
    TTabGroup(TTabGroup&& other) noexcept;
    TTabGroup& operator=(const TTabGroup&) = delete;
    ~TTabGroup();

    void SetHidden(bool hidden);
    // Stores a copy of the tab.
    void AddTab(const TTab& tab);

    bool IsHidden() const;
    int TabCount() const;
    // The stored tab; index from 0 to TabCount()-1.
    const TTab& Tab(int index) const;

private:
    struct TTabGroupImpl;
    std::unique_ptr<TTabGroupImpl> MImpl;
};

// One template: its description and the tab groups of the four documentation
// sections (document, study, file and variable description).
class TTemplate : public TemplateCommon::TTemplateDescription {
public:
    // Version "1.0", creation and modification date today.
    explicit TTemplate(const TUnicode& name);
    TTemplate(const TTemplate& other);
    TTemplate(TTemplate&& other) noexcept;
    TTemplate& operator=(const TTemplate&) = delete;
    ~TTemplate();

    TTabGroup& DocDesc();
    TTabGroup& StudyDesc();
    TTabGroup& FileDesc();
    TTabGroup& VarDesc();
    const TTabGroup& DocDesc() const;
    const TTabGroup& StudyDesc() const;
    const TTabGroup& FileDesc() const;
    const TTabGroup& VarDesc() const;

private:
    struct TTemplateImpl;
    std::unique_ptr<TTemplateImpl> MImpl;
};

// The templates of one study, with unique non-empty names, in the order of adding.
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

} // namespace Templates
