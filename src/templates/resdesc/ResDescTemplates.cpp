/*
 * Implements the resource-description template model behind private impl pointers: a template owns
 * one tab group, a group stores its tabs by value, and a tab keeps a name and a list of shared tab
 * items. Copy constructors build a fresh impl from the source's impl, and copy assignment is
 * deleted in the header, so objects are copied only at construction. Out-of-range indexes and
 * refused additions go through each impl's InvalidOp, which the TemplateCommon list helpers call
 * and which throws ETemplatesError. A moved-from object holds no impl, so it may only be
 * destroyed.
 */
#include "templates/resdesc/ResDescTemplates.h"

#include "foundation/Tracker.h"
#include "templates/TemplateCommon.h"

#include <vector>

namespace ResDescTemplates {

using TemplateCommon::IndexMessage;

// --------------------------------------------------------------------- TTab

struct TTab::TTabImpl {
    TUnicode Name;
    TemplateCommon::TTabItemList<TTabItem> Items;

    // Passed as the error callback to the list helpers; it never returns, so callers need no
    // fallback value after a failed lookup.
    [[noreturn]] static void InvalidOp(const std::string& message) {
        throw ETemplatesError(EXCEPTION_INFO("TTabImpl::InvalidOp", message));
    }
};

TTab::TTab() : MImpl(std::make_unique<TTabImpl>()) {}

// Copies the impl member by member, so what the copy's item list holds is decided by the copy
// constructor of TTabItemList.
TTab::TTab(const TTab& other) : MImpl(std::make_unique<TTabImpl>(*other.MImpl)) {}

TTab::TTab(TTab&& other) noexcept = default;

TTab::~TTab() = default;

void TTab::SetName(const TUnicode& name) { MImpl->Name = name; }

void TTab::Add(TSharedTabItem item) { MImpl->Items.Add(item); }

TUnicode TTab::GetName() const { return MImpl->Name; }

int TTab::ItemCount() const { return MImpl->Items.Count(); }

// The bounds check is done by the list helper, which calls InvalidOp instead of returning on a bad
// index.
TSharedTabItem TTab::Item(int index) const { return MImpl->Items.At(index, TTabImpl::InvalidOp); }

// ---------------------------------------------------------------- TTabGroup

struct TTabGroup::TTabGroupImpl {
    std::vector<TTab> Tabs;

    [[noreturn]] static void InvalidOp(const std::string& message) {
        throw ETemplatesError(EXCEPTION_INFO("TTabGroupImpl::InvalidOp", message));
    }
};

TTabGroup::TTabGroup() : MImpl(std::make_unique<TTabGroupImpl>()) {}

// Copies tab by tab through the TTab copy constructor; the reserve makes one allocation for all of
// them.
TTabGroup::TTabGroup(const TTabGroup& other) : MImpl(std::make_unique<TTabGroupImpl>()) {
    MImpl->Tabs.reserve(other.MImpl->Tabs.size());
    for (const TTab& tab : other.MImpl->Tabs)
        MImpl->Tabs.emplace_back(tab);
}

TTabGroup::TTabGroup(TTabGroup&& other) noexcept = default;

TTabGroup::~TTabGroup() = default;

// Adding can reallocate the vector, so references returned earlier by Tab may no longer be valid
// afterwards.
void TTabGroup::Add(const TTab& tab) { MImpl->Tabs.emplace_back(tab); }

int TTabGroup::TabCount() const { return static_cast<int>(MImpl->Tabs.size()); }

const TTab& TTabGroup::Tab(int index) const {
    // Both ends are checked before indexing, so with 3 tabs both -1 and 3 throw ETemplatesError
    // with IndexMessage's text, and 0 to 2 are returned.
    if (index < 0 || index >= TabCount())
        TTabGroupImpl::InvalidOp(IndexMessage(index));
    return MImpl->Tabs[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- TTemplate

struct TTemplate::TTemplateImpl {
    TTabGroup Tabs;
};

// The name goes to the TTemplateDescription base; the tab group starts empty.
TTemplate::TTemplate(const TUnicode& name) : TTemplateDescription(name), MImpl(std::make_unique<TTemplateImpl>()) {}

TTemplate::TTemplate(const TTemplate& other)
    : TTemplateDescription(other), MImpl(std::make_unique<TTemplateImpl>(*other.MImpl)) {}

TTemplate::TTemplate(TTemplate&& other) noexcept = default;

TTemplate::~TTemplate() = default;

// The non-const overload is how callers fill a template's tab group, since the template has no Add
// of its own.
TTabGroup& TTemplate::TabGroup() { return MImpl->Tabs; }
const TTabGroup& TTemplate::TabGroup() const { return MImpl->Tabs; }

// --------------------------------------------------------------- TTemplates

struct TTemplates::TTemplatesImpl : public TCopyProtected {
    TemplateCommon::TTemplateList<TTemplate> List;

    [[noreturn]] static void InvalidOp(const std::string& message) {
        throw ETemplatesError(EXCEPTION_INFO("TTemplatesImpl::InvalidOp", message));
    }
};

TTemplates::TTemplates() : MImpl(std::make_unique<TTemplatesImpl>()) {}

TTemplates::~TTemplates() = default;

// Names are checked for emptiness and duplicates by the list helper, which throws through
// InvalidOp before anything is stored.
void TTemplates::Add(const TTemplate& templ) { MImpl->List.Add(templ, TTemplatesImpl::InvalidOp); }

void TTemplates::SetDefault(const TUnicode& name) { MImpl->List.SetDefault(name, TTemplatesImpl::InvalidOp); }

int TTemplates::Count() const { return MImpl->List.Count(); }

bool TTemplates::Contains(const TUnicode& name) const { return MImpl->List.Contains(name); }

const TTemplate& TTemplates::Template(int index) const { return MImpl->List.At(index, TTemplatesImpl::InvalidOp); }

TUnicode TTemplates::GetDefault() const { return MImpl->List.GetDefault(); }

} // namespace ResDescTemplates
