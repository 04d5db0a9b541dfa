/*
 * Gives each of the nineteen concrete tab item kinds its constructor and a fixed kind code from 0
 * to 18. It also builds one clone factory that knows every kind. Item kinds with a default value
 * pass their ID and, for the boolean kind only, an initial value to TDefaultValueItem. The date
 * and time-span kinds derive from TTabItem directly and hold no default. CloneTabItem copies any
 * item through the factory. The factory is filled once, on the first call to TabItemFactory.
 */
#include "templates/TabItems.h"

#include "templates/Factory.h"

namespace Templates {

// The boolean kind is the only one passing an explicit initial default; the others start from a
// default-constructed value.
TBooleanItem::TBooleanItem(const std::string& ID) : TDefaultValueItem<bool>(ID, true) {}
int TBooleanItem::GetKind() const { return 0; }

TAttributeItem::TAttributeItem(const std::string& ID) : TVocabularyItem<TUnicode>(ID) {}
int TAttributeItem::GetKind() const { return 1; }

TURIItem::TURIItem(const std::string& ID) : TDefaultValueItem<TUnicode>(ID) {}
int TURIItem::GetKind() const { return 2; }

TTextItem::TTextItem(const std::string& ID) : TVocabularyItem<TUnicode>(ID) {}
int TTextItem::GetKind() const { return 3; }

TLinkedTextItem::TLinkedTextItem(const std::string& ID) : TVocabularyItem<Dravono::TLinkedText>(ID) {}
int TLinkedTextItem::GetKind() const { return 4; }

TLinkedTextListItem::TLinkedTextListItem(const std::string& ID) : TVocabularyItem<Dravono::TLinkedTextList>(ID) {}
int TLinkedTextListItem::GetKind() const { return 5; }

// Built on TTabItem alone, so a date item carries only ID, label, description and flags.
TDateItem::TDateItem(const std::string& ID) : TTabItem(ID) {}
int TDateItem::GetKind() const { return 6; }

TProducersItem::TProducersItem(const std::string& ID) : TDefaultValueItem<Dravono::TProducers>(ID) {}
int TProducersItem::GetKind() const { return 7; }

TFundingsItem::TFundingsItem(const std::string& ID) : TDefaultValueItem<Dravono::TFundings>(ID) {}
int TFundingsItem::GetKind() const { return 8; }

TAuthorsItem::TAuthorsItem(const std::string& ID) : TDefaultValueItem<Dravono::TAuthors>(ID) {}
int TAuthorsItem::GetKind() const { return 9; }

TAcknowledgmentsItem::TAcknowledgmentsItem(const std::string& ID)
    : TDefaultValueItem<Dravono::TAcknowledgments>(ID) {}
int TAcknowledgmentsItem::GetKind() const { return 10; }

TDistributorsItem::TDistributorsItem(const std::string& ID) : TDefaultValueItem<Dravono::TDistributors>(ID) {}
int TDistributorsItem::GetKind() const { return 11; }

TContactsItem::TContactsItem(const std::string& ID) : TDefaultValueItem<Dravono::TContacts>(ID) {}
int TContactsItem::GetKind() const { return 12; }

TKeywordsItem::TKeywordsItem(const std::string& ID) : TDefaultValueItem<Dravono::TKeywords>(ID) {}
int TKeywordsItem::GetKind() const { return 13; }

TTimeSpansItem::TTimeSpansItem(const std::string& ID) : TTabItem(ID) {}
int TTimeSpansItem::GetKind() const { return 14; }

TCountriesItem::TCountriesItem(const std::string& ID) : TDefaultValueItem<Dravono::TCountries>(ID) {}
int TCountriesItem::GetKind() const { return 15; }

TDataCollectorsItem::TDataCollectorsItem(const std::string& ID) : TDefaultValueItem<Dravono::TDataCollectors>(ID) {}
int TDataCollectorsItem::GetKind() const { return 16; }

TStorageLocationsItem::TStorageLocationsItem(const std::string& ID)
    : TDefaultValueItem<Dravono::TStorageLocations>(ID) {}
int TStorageLocationsItem::GetKind() const { return 17; }

TUniverseItem::TUniverseItem(const std::string& ID) : TVocabularyItem<Dravono::TUniverse>(ID) {}
int TUniverseItem::GetKind() const { return 18; }

namespace {

// The clone factory of the nineteen item kinds, filled before first use.
Factory::TCloneFactory<TTabItem>& TabItemFactory() {
    static Factory::TCloneFactory<TTabItem> factory;
    // A function-local static is initialised exactly once, even when several threads call at the
    // same time. The lambda therefore installs each kind once, and later calls skip it.
    static const bool installed = [] {
        factory.Install<TAttributeItem>();
        factory.Install<TURIItem>();
        factory.Install<TTextItem>();
        factory.Install<TLinkedTextItem>();
        factory.Install<TLinkedTextListItem>();
        factory.Install<TBooleanItem>();
        factory.Install<TDateItem>();
        factory.Install<TUniverseItem>();
        factory.Install<TKeywordsItem>();
        factory.Install<TAcknowledgmentsItem>();
        factory.Install<TDistributorsItem>();
        factory.Install<TContactsItem>();
        factory.Install<TCountriesItem>();
        factory.Install<TDataCollectorsItem>();
        factory.Install<TStorageLocationsItem>();
        factory.Install<TTimeSpansItem>();
        factory.Install<TProducersItem>();
        factory.Install<TFundingsItem>();
        factory.Install<TAuthorsItem>();
        return true;
    }();
    (void)installed;
    return factory;
}

// Fills the factory during static initialisation, before any thread exists.
const bool FactoryReady = (TabItemFactory(), true);

} // namespace

// Going through TabItemFactory on every call means a clone requested during another file's static
// initialisation still finds the factory filled.
TTabItem* CloneTabItem(const TTabItem& item) { return TabItemFactory().Clone(item); }

} // namespace Templates
