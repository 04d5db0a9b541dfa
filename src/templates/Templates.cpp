/*
 * Implements the template model behind pimpl classes. TTemplates keeps an ordered list of
 * TTemplate objects, each template holds four TTabGroup sections, each group holds TTab values,
 * and each tab holds shared TTabItem holders. Copying is done level by level: a template copies
 * its four groups, a group copies its tabs, and a tab copies its impl. Index and name errors raise
 * ETemplatesError through each impl's InvalidOp. A moved-from object has a null MImpl and may only
 * be destroyed.
 */
#include "templates/Templates.h"

#include "foundation/Tracker.h"
#include "templates/TemplateCommon.h"
#include "templates/TabItems.h"

#include <vector>

namespace Templates {

using TemplateCommon::IndexMessage;

// --------------------------------------------------------------------- TTab

struct TTab::TTabImpl {
    TUnicode Name;
    TemplateCommon::TTabItemList<TTabItem> Items;

    [[noreturn]] static void InvalidOp(const std::string& message) {
        throw ETemplatesError(EXCEPTION_INFO("TTabImpl::InvalidOp", message));
    }
};

TTab::TTab() : MImpl(std::make_unique<TTabImpl>()) {}

// Gives the copy a new impl built from the other's, so later SetName or AddItem calls on either
// tab do not touch the other tab's list.
TTab::TTab(const TTab& other) : MImpl(std::make_unique<TTabImpl>(*other.MImpl)) {}

TTab::TTab(TTab&& other) noexcept = default;

TTab::~TTab() = default;

void TTab::SetName(const TUnicode& name) { MImpl->Name = name; }

void TTab::AddItem(Memory::TShared<TTabItem> item) { MImpl->Items.Add(item); }

TUnicode TTab::GetName() const { return MImpl->Name; }

int TTab::ItemCount() const { return MImpl->Items.Count(); }

// At reports an index outside 0 to ItemCount()-1 through InvalidOp.
Memory::TShared<TTabItem> TTab::Item(int index) const { return MImpl->Items.At(index, TTabImpl::InvalidOp); }

// ---------------------------------------------------------------- TTabGroup

struct TTabGroup::TTabGroupImpl {
    bool Hidden = false;
    std::vector<TTab> Tabs;

    [[noreturn]] static void InvalidOp(const std::string& message) {
        throw ETemplatesError(EXCEPTION_INFO("TTabGroupImpl::InvalidOp", message));
    }
};

TTabGroup::TTabGroup() : MImpl(std::make_unique<TTabGroupImpl>()) {}

// Reserving first means the vector never reallocates while the tabs are copied one by one with
// TTab's copy constructor.
TTabGroup::TTabGroup(const TTabGroup& other) : MImpl(std::make_unique<TTabGroupImpl>()) {
    MImpl->Hidden = other.MImpl->Hidden;
    MImpl->Tabs.reserve(other.MImpl->Tabs.size());
    for (const TTab& tab : other.MImpl->Tabs)
        MImpl->Tabs.emplace_back(tab);
}

TTabGroup::TTabGroup(TTabGroup&& other) noexcept = default;

TTabGroup::~TTabGroup() = default;

void TTabGroup::SetHidden(bool hidden) { MImpl->Hidden = hidden; }

// AddTab may reallocate the vector, so references from Tab() taken earlier become invalid.
void TTabGroup::AddTab(const TTab& tab) { MImpl->Tabs.emplace_back(tab); }

bool TTabGroup::IsHidden() const { return MImpl->Hidden; }

int TTabGroup::TabCount() const { return static_cast<int>(MImpl->Tabs.size()); }

// With three tabs, indexes 0 to 2 are accepted, and 3 or -1 raises ETemplatesError with
// IndexMessage's text.
const TTab& TTabGroup::Tab(int index) const {
    if (index < 0 || index >= TabCount())
        TTabGroupImpl::InvalidOp(IndexMessage(index));
    return MImpl->Tabs[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- TTemplate

struct TTemplate::TTemplateImpl {
    // All four groups start empty and not hidden.
    TTabGroup DocDesc;
    TTabGroup StudyDesc;
    TTabGroup FileDesc;
    TTabGroup VarDesc;
};

TTemplate::TTemplate(const TUnicode& name) : TTemplateDescription(name), MImpl(std::make_unique<TTemplateImpl>()) {
    TRACK("TTemplate::TTemplate");
}

// The copied base keeps the name, and the impl copy duplicates all four groups through TTabGroup's
// copy constructor.
TTemplate::TTemplate(const TTemplate& other)
    : TTemplateDescription(other), MImpl(std::make_unique<TTemplateImpl>(*other.MImpl)) {}

TTemplate::TTemplate(TTemplate&& other) noexcept = default;

TTemplate::~TTemplate() = default;

// The non-const accessors return the stored group itself, so callers fill the tabs in place.
TTabGroup& TTemplate::DocDesc() { return MImpl->DocDesc; }
TTabGroup& TTemplate::StudyDesc() { return MImpl->StudyDesc; }
TTabGroup& TTemplate::FileDesc() { return MImpl->FileDesc; }
TTabGroup& TTemplate::VarDesc() { return MImpl->VarDesc; }
const TTabGroup& TTemplate::DocDesc() const { return MImpl->DocDesc; }
const TTabGroup& TTemplate::StudyDesc() const { return MImpl->StudyDesc; }
const TTabGroup& TTemplate::FileDesc() const { return MImpl->FileDesc; }
const TTabGroup& TTemplate::VarDesc() const { return MImpl->VarDesc; }

// --------------------------------------------------------------- TTemplates

struct TTemplates::TTemplatesImpl : public TCopyProtected {
    TemplateCommon::TTemplateList<TTemplate> List;

    [[noreturn]] static void InvalidOp(const std::string& message) {
        throw ETemplatesError(EXCEPTION_INFO("TTemplatesImpl::InvalidOp", message));
    }
};

TTemplates::TTemplates() : MImpl(std::make_unique<TTemplatesImpl>()) {}

TTemplates::~TTemplates() = default;

// InvalidOp is passed so that a name refused by the list raises ETemplatesError.
void TTemplates::Add(const TTemplate& templ) { MImpl->List.Add(templ, TTemplatesImpl::InvalidOp); }

// Rejections of an unknown name also go through InvalidOp.
void TTemplates::SetDefault(const TUnicode& name) { MImpl->List.SetDefault(name, TTemplatesImpl::InvalidOp); }

int TTemplates::Count() const { return MImpl->List.Count(); }

bool TTemplates::Contains(const TUnicode& name) const { return MImpl->List.Contains(name); }

const TTemplate& TTemplates::Template(int index) const { return MImpl->List.At(index, TTemplatesImpl::InvalidOp); }

TUnicode TTemplates::GetDefault() const { return MImpl->List.GetDefault(); }

} // namespace Templates
