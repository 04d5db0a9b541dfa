#pragma once

// The fields placed on a resource-description tab: the item base with its
// descriptive texts and flags, and the eight item kinds, whose codes 0 to 7
// are the kind codes of the field editors.

#include "foundation/Unicode.h"
#include "study/resources/ResDescValues.h"
#include "templates/TabItem.h"

#include <memory>
#include <vector>

namespace ResDescTemplates {

// The values offered for one field, as on the documentation templates' tabs.
using TControlledVocabulary = Templates::TControlledVocabulary;

// One field on a tab: the field ID names its editor, the label heads its value.
class TTabItem {
public:
    // The ID must not be empty (a failed assertion otherwise).
    explicit TTabItem(const TUnicode& ID);
    TTabItem(const TTabItem& other);
    TTabItem& operator=(const TTabItem&) = delete;
    virtual ~TTabItem();

    virtual int GetKind() const = 0;

    void SetLabel(const TUnicode& value);
    void SetDefinition(const TUnicode& value);
    void SetPurpose(const TUnicode& value);
    void SetNotes(const TUnicode& value);
    void SetNotToBeConfusedWith(const TUnicode& value);
    void SetExamples(const TUnicode& value);
    void SetFixed(bool value);
    void SetMandatory(bool value);

    TUnicode GetID() const;
    // The item's own label; empty when the catalogue's label applies.
    TUnicode GetLabel() const;
    TUnicode GetDefinition() const;
    TUnicode GetPurpose() const;
    TUnicode GetNotes() const;
    TUnicode GetNotToBeConfusedWith() const;
    TUnicode GetExamples() const;
    bool IsFixed() const;
    bool IsMandatory() const;

private:
    struct TTabItemImpl;
    std::unique_ptr<TTabItemImpl> MImpl;
};

// The text kinds: a default text and the offered values.
template <int Kind>
class TTextKindItem : public TTabItem {
public:
    explicit TTextKindItem(const TUnicode& ID) : TTabItem(ID) {}
    TTextKindItem(const TTextKindItem& other) = default;
    int GetKind() const override { return Kind; }

    void SetText(const TUnicode& text) { MText = text; }
    const TUnicode& GetText() const { return MText; }
    TControlledVocabulary& Vocabulary() { return MVocabulary; }
    const TControlledVocabulary& Vocabulary() const { return MVocabulary; }

private:
    TUnicode MText;
    TControlledVocabulary MVocabulary;
};

// The list kinds: default entries and the offered values.
template <int Kind>
class TListKindItem : public TTabItem {
public:
    explicit TListKindItem(const TUnicode& ID) : TTabItem(ID) {}
    TListKindItem(const TListKindItem& other) = default;
    int GetKind() const override { return Kind; }

    // Replaces the default entries by a copy of the list.
    void SetList(const Dravono::TStringList& list) { MList = list; }
    const Dravono::TStringList& GetList() const { return MList; }
    TControlledVocabulary& Vocabulary() { return MVocabulary; }
    const TControlledVocabulary& Vocabulary() const { return MVocabulary; }

private:
    Dravono::TStringList MList;
    TControlledVocabulary MVocabulary;
};

// The date kinds: their value is created empty and never set.
template <int Kind, class TValue>
class TDateKindItem : public TTabItem {
public:
    explicit TDateKindItem(const TUnicode& ID) : TTabItem(ID) {}
    TDateKindItem(const TDateKindItem& other) = default;
    int GetKind() const override { return Kind; }

private:
    TValue MValue;
};

// Each kind is a class of its own, so that the clone factory and run-time type
// tests tell them apart.
class TSingleLineItem final : public TTextKindItem<0> {
    using TTextKindItem::TTextKindItem;
};
class TMultiLineItem final : public TTextKindItem<1> {
    using TTextKindItem::TTextKindItem;
};
class TSingleLineListItem final : public TListKindItem<2> {
    using TListKindItem::TListKindItem;
};
class TMultiLineListItem final : public TListKindItem<3> {
    using TListKindItem::TListKindItem;
};
class TDateItem final : public TDateKindItem<4, Dravono::TDate> {
    using TDateKindItem::TDateKindItem;
};
class TDateListItem final : public TDateKindItem<5, Dravono::TDateList> {
    using TDateKindItem::TDateKindItem;
};
class TDateRangeItem final : public TDateKindItem<6, Dravono::TDateRange> {
    using TDateKindItem::TDateKindItem;
};
class TDatePeriodsItem final : public TDateKindItem<7, Dravono::TDatePeriods> {
    using TDateKindItem::TDateKindItem;
};

// A new item of the item's own kind, copied from it; the caller owns it.
TTabItem* CloneTabItem(const TTabItem& item);

} // namespace ResDescTemplates
