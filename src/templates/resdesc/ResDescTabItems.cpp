/*
 * Holds the descriptive texts and flags that every field on a resource-description tab carries,
 * and copies items of any of the eight field kinds. The shared data sits in a private
 * implementation that each item owns alone, so the copy constructor gives a fully independent
 * copy. CloneTabItem copies through a clone factory into which TabItemFactory installs all eight
 * kind classes exactly once. FactoryReady triggers that filling during static initialisation.
 */
#include "templates/resdesc/ResDescTabItems.h"

#include "foundation/Shell.h"
#include "templates/Factory.h"

namespace ResDescTemplates {

// ---------------------------------------------------------------- TTabItem

struct TTabItem::TTabItemImpl {
    // Set only by the constructor and never changed afterwards, since there is no setter for it.
    TUnicode ID;
    TUnicode Label;
    TUnicode Definition;
    TUnicode Purpose;
    TUnicode Notes;
    TUnicode NotToBeConfusedWith;
    TUnicode Examples;
    bool Fixed = false;
    bool Mandatory = false;
};

namespace {

// Checks for an empty ID before any implementation is allocated.
void CheckID(const std::string& ID) { DRV_ASSERT(!ID.empty()); }

} // namespace

TTabItem::TTabItem(const TUnicode& ID) {
    CheckID(ID.GetValue());
    MImpl = std::make_unique<TTabItemImpl>();
    MImpl->ID = ID;
}

// Deep copy: the new item gets its own implementation with copies of every text and flag, so later
// setters on either item leave the other unchanged.
TTabItem::TTabItem(const TTabItem& other) : MImpl(std::make_unique<TTabItemImpl>(*other.MImpl)) {}

// Defaulted here, where TTabItemImpl is a complete type, because unique_ptr needs the full type to
// delete it.
TTabItem::~TTabItem() = default;

void TTabItem::SetLabel(const TUnicode& value) { MImpl->Label = value; }
void TTabItem::SetDefinition(const TUnicode& value) { MImpl->Definition = value; }
void TTabItem::SetPurpose(const TUnicode& value) { MImpl->Purpose = value; }
void TTabItem::SetNotes(const TUnicode& value) { MImpl->Notes = value; }
void TTabItem::SetNotToBeConfusedWith(const TUnicode& value) { MImpl->NotToBeConfusedWith = value; }
void TTabItem::SetExamples(const TUnicode& value) { MImpl->Examples = value; }
void TTabItem::SetFixed(bool value) { MImpl->Fixed = value; }
void TTabItem::SetMandatory(bool value) { MImpl->Mandatory = value; }

TUnicode TTabItem::GetID() const { return MImpl->ID; }
TUnicode TTabItem::GetLabel() const { return MImpl->Label; }
TUnicode TTabItem::GetDefinition() const { return MImpl->Definition; }
TUnicode TTabItem::GetPurpose() const { return MImpl->Purpose; }
TUnicode TTabItem::GetNotes() const { return MImpl->Notes; }
TUnicode TTabItem::GetNotToBeConfusedWith() const { return MImpl->NotToBeConfusedWith; }
TUnicode TTabItem::GetExamples() const { return MImpl->Examples; }
bool TTabItem::IsFixed() const { return MImpl->Fixed; }
bool TTabItem::IsMandatory() const { return MImpl->Mandatory; }

// ---------------------------------------------------------------- cloning

namespace {

// The clone factory of the eight item kinds, filled in kind order before first use.
Factory::TCloneFactory<TTabItem>& TabItemFactory() {
    static Factory::TCloneFactory<TTabItem> factory;
    // The lambda runs once, under the language's thread-safe initialisation of local statics, so
    // each kind is installed exactly once however often the function is called.
    static const bool installed = [] {
        factory.Install<TSingleLineItem>();
        factory.Install<TMultiLineItem>();
        factory.Install<TSingleLineListItem>();
        factory.Install<TMultiLineListItem>();
        factory.Install<TDateItem>();
        factory.Install<TDateListItem>();
        factory.Install<TDateRangeItem>();
        factory.Install<TDatePeriodsItem>();
        return true;
    }();
    (void)installed;
    return factory;
}

// Fills the factory during static initialisation, before any thread exists.
const bool FactoryReady = (TabItemFactory(), true);

} // namespace

// Only the kinds installed in TabItemFactory are covered, so a new kind class needs its own
// Install line there.
TTabItem* CloneTabItem(const TTabItem& item) { return TabItemFactory().Clone(item); }

} // namespace ResDescTemplates
