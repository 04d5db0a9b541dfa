#pragma once

#include "foundation/Unicode.h"

#include <memory>
#include <string>

namespace Templates {

// One documentation field placed on a tab: the field ID names the field's
// accessor, the label heads its value. Base of the nineteen item kinds.
class TTabItem {
public:
    // The ID must not be empty (a failed assertion otherwise).
    explicit TTabItem(const std::string& ID);
    TTabItem(const TTabItem& other);
    TTabItem& operator=(const TTabItem&) = delete;
    virtual ~TTabItem();

    // The kind code, 0 to 18, of the concrete kind.
    virtual int GetKind() const = 0;

    void SetLabel(const TUnicode& label);
    void SetDescription(const TUnicode& description);
    void SetFixed(bool fixed);
    void SetMandatory(bool mandatory);

    std::string GetID() const;
    // The item's own label; empty when it has none.
    TUnicode GetLabel() const;
    TUnicode GetDescription() const;
    bool IsFixed() const;
    bool IsMandatory() const;

private:
    struct TTabItemImpl;
    std::unique_ptr<TTabItemImpl> MImpl;
};

// The values offered for one field, in the order of adding; duplicates and
// empty values are kept.
class TControlledVocabulary {
public:
    TControlledVocabulary();
    TControlledVocabulary(const TControlledVocabulary& other);
    TControlledVocabulary& operator=(const TControlledVocabulary&) = delete;
    ~TControlledVocabulary();

    void Add(const TUnicode& value);

    int Count() const;
    // index from 0 to Count()-1
    const TUnicode& Get(int index) const;

private:
    struct TControlledVocabularyImpl;
    std::unique_ptr<TControlledVocabularyImpl> MImpl;
};

// One keyword with its narrower keywords. A node owns its children; copying and
// deleting a tree of any depth uses no recursion.
class TCtrlKeywordsVocabItem {
public:
    TCtrlKeywordsVocabItem();
    TCtrlKeywordsVocabItem(const TCtrlKeywordsVocabItem& other);
    TCtrlKeywordsVocabItem& operator=(const TCtrlKeywordsVocabItem&) = delete;
    virtual ~TCtrlKeywordsVocabItem();

    void SetValue(const TUnicode& value);
    // Appends a new child with the value; the node keeps ownership.
    TCtrlKeywordsVocabItem* AddItem(const TUnicode& value);

    const TUnicode& GetValue() const;
    int ItemCount() const;
    const TCtrlKeywordsVocabItem& GetItem(int index) const;

private:
    static void DeleteChildren(TCtrlKeywordsVocabItem& node);

    struct TCtrlKeywordsVocabItemImpl;
    std::unique_ptr<TCtrlKeywordsVocabItemImpl> MImpl;
};

// A named keyword vocabulary: the root node of its tree (its own value stays
// empty) with the vocabulary's name and URI.
class TCtrlKeywordsVocab : public TCtrlKeywordsVocabItem {
public:
    TCtrlKeywordsVocab();
    TCtrlKeywordsVocab(const TCtrlKeywordsVocab& other);
    TCtrlKeywordsVocab& operator=(const TCtrlKeywordsVocab&) = delete;
    ~TCtrlKeywordsVocab() override;

    void SetName(const TUnicode& name);
    void SetURI(const TUnicode& uri);

    const TUnicode& GetName() const;
    const TUnicode& GetURI() const;

private:
    struct TCtrlKeywordsVocabImpl;
    std::unique_ptr<TCtrlKeywordsVocabImpl> MImpl;
};

} // namespace Templates
