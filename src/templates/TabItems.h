#pragma once

#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/variables/Universe.h"
#include "templates/TabItem.h"

#include <memory>
#include <string>

namespace Templates {

// The part of an item kind that holds the default value a template prescribes
// for its field. The default is a stand-alone value that notifies nobody.
template <class TValue>
class TDefaultValueItem : public TTabItem {
public:
    // Replaces the default by a copy of the value.
    void SetDefault(const TValue& value) {
        if (&value != MDefault.get())
            *MDefault = value;
    }
    const TValue& GetDefault() const { return *MDefault; }

protected:
    explicit TDefaultValueItem(const std::string& ID) : TTabItem(ID), MDefault(std::make_unique<TValue>()) {}
    TDefaultValueItem(const std::string& ID, const TValue& initial)
        : TTabItem(ID), MDefault(std::make_unique<TValue>(initial)) {}
    TDefaultValueItem(const TDefaultValueItem& other)
        : TTabItem(other), MDefault(std::make_unique<TValue>(*other.MDefault)) {}

private:
    std::unique_ptr<TValue> MDefault;
};

// A default value together with the values offered for the field.
template <class TValue>
class TVocabularyItem : public TDefaultValueItem<TValue> {
public:
    TControlledVocabulary& Vocabulary() { return MVocabulary; }
    const TControlledVocabulary& Vocabulary() const { return MVocabulary; }

protected:
    explicit TVocabularyItem(const std::string& ID) : TDefaultValueItem<TValue>(ID) {}
    TVocabularyItem(const TVocabularyItem& other) = default;

private:
    TControlledVocabulary MVocabulary;
};

// Kind 0: a flag; the default starts true.
class TBooleanItem final : public TDefaultValueItem<bool> {
public:
    explicit TBooleanItem(const std::string& ID);
    TBooleanItem(const TBooleanItem& other) = default;
    int GetKind() const override;
};

// Kind 1: single-line text.
class TAttributeItem final : public TVocabularyItem<TUnicode> {
public:
    explicit TAttributeItem(const std::string& ID);
    TAttributeItem(const TAttributeItem& other) = default;
    int GetKind() const override;
};

// Kind 2: a URI; no vocabulary.
class TURIItem final : public TDefaultValueItem<TUnicode> {
public:
    explicit TURIItem(const std::string& ID);
    TURIItem(const TURIItem& other) = default;
    int GetKind() const override;
};

// Kind 3: text that may span several lines.
class TTextItem final : public TVocabularyItem<TUnicode> {
public:
    explicit TTextItem(const std::string& ID);
    TTextItem(const TTextItem& other) = default;
    int GetKind() const override;
};

// Kind 4: a text with one link.
class TLinkedTextItem final : public TVocabularyItem<Dravono::TLinkedText> {
public:
    explicit TLinkedTextItem(const std::string& ID);
    TLinkedTextItem(const TLinkedTextItem& other) = default;
    int GetKind() const override;
};

// Kind 5: a list of texts with links.
class TLinkedTextListItem final : public TVocabularyItem<Dravono::TLinkedTextList> {
public:
    explicit TLinkedTextListItem(const std::string& ID);
    TLinkedTextListItem(const TLinkedTextListItem& other) = default;
    int GetKind() const override;
};

// Kind 6: a date; a template prescribes no default.
class TDateItem final : public TTabItem {
public:
    explicit TDateItem(const std::string& ID);
    TDateItem(const TDateItem& other) = default;
    int GetKind() const override;
};

// Kinds 7 to 12: lists of records.
class TProducersItem final : public TDefaultValueItem<Dravono::TProducers> {
public:
    explicit TProducersItem(const std::string& ID);
    TProducersItem(const TProducersItem& other) = default;
    int GetKind() const override;
};

class TFundingsItem final : public TDefaultValueItem<Dravono::TFundings> {
public:
    explicit TFundingsItem(const std::string& ID);
    TFundingsItem(const TFundingsItem& other) = default;
    int GetKind() const override;
};

class TAuthorsItem final : public TDefaultValueItem<Dravono::TAuthors> {
public:
    explicit TAuthorsItem(const std::string& ID);
    TAuthorsItem(const TAuthorsItem& other) = default;
    int GetKind() const override;
};

class TAcknowledgmentsItem final : public TDefaultValueItem<Dravono::TAcknowledgments> {
public:
    explicit TAcknowledgmentsItem(const std::string& ID);
    TAcknowledgmentsItem(const TAcknowledgmentsItem& other) = default;
    int GetKind() const override;
};

class TDistributorsItem final : public TDefaultValueItem<Dravono::TDistributors> {
public:
    explicit TDistributorsItem(const std::string& ID);
    TDistributorsItem(const TDistributorsItem& other) = default;
    int GetKind() const override;
};

class TContactsItem final : public TDefaultValueItem<Dravono::TContacts> {
public:
    explicit TContactsItem(const std::string& ID);
    TContactsItem(const TContactsItem& other) = default;
    int GetKind() const override;
};

// Kind 13: keywords, with one keyword vocabulary.
class TKeywordsItem final : public TDefaultValueItem<Dravono::TKeywords> {
public:
    explicit TKeywordsItem(const std::string& ID);
    TKeywordsItem(const TKeywordsItem& other) = default;
    int GetKind() const override;

    TCtrlKeywordsVocab& KeywordsVocabulary() { return MKeywordsVocabulary; }
    const TCtrlKeywordsVocab& KeywordsVocabulary() const { return MKeywordsVocabulary; }

private:
    TCtrlKeywordsVocab MKeywordsVocabulary;
};

// Kind 14: time spans; a template prescribes no default.
class TTimeSpansItem final : public TTabItem {
public:
    explicit TTimeSpansItem(const std::string& ID);
    TTimeSpansItem(const TTimeSpansItem& other) = default;
    int GetKind() const override;
};

// Kinds 15 to 17: lists of records.
class TCountriesItem final : public TDefaultValueItem<Dravono::TCountries> {
public:
    explicit TCountriesItem(const std::string& ID);
    TCountriesItem(const TCountriesItem& other) = default;
    int GetKind() const override;
};

class TDataCollectorsItem final : public TDefaultValueItem<Dravono::TDataCollectors> {
public:
    explicit TDataCollectorsItem(const std::string& ID);
    TDataCollectorsItem(const TDataCollectorsItem& other) = default;
    int GetKind() const override;
};

class TStorageLocationsItem final : public TDefaultValueItem<Dravono::TStorageLocations> {
public:
    explicit TStorageLocationsItem(const std::string& ID);
    TStorageLocationsItem(const TStorageLocationsItem& other) = default;
    int GetKind() const override;
};

// Kind 18: a universe; the default starts with an empty text, included.
class TUniverseItem final : public TVocabularyItem<Dravono::TUniverse> {
public:
    explicit TUniverseItem(const std::string& ID);
    TUniverseItem(const TUniverseItem& other) = default;
    int GetKind() const override;
};

// A new item of the same kind as the source with copies of all its fields,
// made by the template model's clone factory; the caller owns it.
TTabItem* CloneTabItem(const TTabItem& item);

} // namespace Templates
