/*
 * Implements the plain-data parts of template items. These are a tab item's ID, label, description
 * and two flags; a flat list of offered values; and a keyword tree whose nodes own their children
 * through raw pointers. Each class keeps its state in a private impl struct behind a unique_ptr,
 * so a copy constructor builds a fresh impl and copies never share state with their source.
 * Copying and destroying the keyword tree both walk an explicit work list instead of recursing. If
 * copying throws partway, the copy frees every node it has already built. TCtrlKeywordsVocab adds
 * a name and a URI to the tree it inherits.
 */
#include "templates/TabItem.h"

#include "foundation/Shell.h"

#include <utility>
#include <vector>

namespace Templates {

// ---------------------------------------------------------------- TTabItem

struct TTabItem::TTabItemImpl {
    std::string ID;
    TUnicode Label;
    TUnicode Description;
    bool Fixed = false;
    bool Mandatory = false;
};

TTabItem::TTabItem(const std::string& ID) {
    DRV_ASSERT(!ID.empty());
    // The impl is allocated only after the ID check, so an empty ID never reaches the stored
    // state.
    MImpl = std::make_unique<TTabItemImpl>();
    MImpl->ID = ID;
}

// Copies label, description and both flags into a new impl, so later setters on either item leave
// the other unchanged.
TTabItem::TTabItem(const TTabItem& other) : MImpl(std::make_unique<TTabItemImpl>(*other.MImpl)) {}

TTabItem::~TTabItem() = default;

void TTabItem::SetLabel(const TUnicode& label) { MImpl->Label = label; }
void TTabItem::SetDescription(const TUnicode& description) { MImpl->Description = description; }
void TTabItem::SetFixed(bool fixed) { MImpl->Fixed = fixed; }
void TTabItem::SetMandatory(bool mandatory) { MImpl->Mandatory = mandatory; }

// These getters return copies, whereas the vocabulary classes below hand out references into their
// own storage.
std::string TTabItem::GetID() const { return MImpl->ID; }
TUnicode TTabItem::GetLabel() const { return MImpl->Label; }
TUnicode TTabItem::GetDescription() const { return MImpl->Description; }
bool TTabItem::IsFixed() const { return MImpl->Fixed; }
bool TTabItem::IsMandatory() const { return MImpl->Mandatory; }

// ---------------------------------------------------- TControlledVocabulary

struct TControlledVocabulary::TControlledVocabularyImpl {
    std::vector<TUnicode> Values;
};

TControlledVocabulary::TControlledVocabulary() : MImpl(std::make_unique<TControlledVocabularyImpl>()) {}

TControlledVocabulary::TControlledVocabulary(const TControlledVocabulary& other)
    : MImpl(std::make_unique<TControlledVocabularyImpl>(*other.MImpl)) {}

TControlledVocabulary::~TControlledVocabulary() = default;

void TControlledVocabulary::Add(const TUnicode& value) { MImpl->Values.push_back(value); }

int TControlledVocabulary::Count() const { return static_cast<int>(MImpl->Values.size()); }

const TUnicode& TControlledVocabulary::Get(int index) const {
    // With three values, index 3 or -1 fails this check, and the message names the index.
    INVARIANT(index >= 0 && index < Count(), "Index(" + std::to_string(index) + ") out of bounds.",
              "TControlledVocabulary::Get");
    return MImpl->Values[static_cast<std::size_t>(index)];
}

// --------------------------------------------------- TCtrlKeywordsVocabItem

struct TCtrlKeywordsVocabItem::TCtrlKeywordsVocabItemImpl {
    TUnicode Value;
    // Raw pointers: freed only by DeleteChildren, which runs from the destructor and from a failed
    // copy.
    std::vector<TCtrlKeywordsVocabItem*> Items; // owned
};

TCtrlKeywordsVocabItem::TCtrlKeywordsVocabItem() : MImpl(std::make_unique<TCtrlKeywordsVocabItemImpl>()) {}

TCtrlKeywordsVocabItem::TCtrlKeywordsVocabItem(const TCtrlKeywordsVocabItem& other)
    : MImpl(std::make_unique<TCtrlKeywordsVocabItemImpl>()) {
    MImpl->Value = other.MImpl->Value;
    // Level by level with an explicit list of pending (source, copy) pairs, so
    // that a tree of any depth copies without recursion.
    try {
        // Trace for a source root with children A and B, where A has child A1. Popping (root,
        // this) appends copies A' and B' and pushes (A, A') and (B, B'). Popping (B, B') adds
        // nothing. Popping (A, A') appends A1' to A'. Each node gets its children in source order.
        std::vector<std::pair<const TCtrlKeywordsVocabItem*, TCtrlKeywordsVocabItem*>> pending{{&other, this}};
        while (!pending.empty()) {
            auto [source, target] = pending.back();
            pending.pop_back();
            for (const TCtrlKeywordsVocabItem* child : source->MImpl->Items)
                pending.emplace_back(child, target->AddItem(child->MImpl->Value));
        }
    } catch (...) {
        // A constructor that throws runs no destructor for its own object, so the children already
        // attached here must be freed by hand before rethrowing.
        DeleteChildren(*this);
        throw;
    }
}

TCtrlKeywordsVocabItem::~TCtrlKeywordsVocabItem() { DeleteChildren(*this); }

void TCtrlKeywordsVocabItem::DeleteChildren(TCtrlKeywordsVocabItem& node) {
    // Every node is emptied of its children before it is deleted, so no
    // destructor below this one has a subtree left to walk.
    std::vector<TCtrlKeywordsVocabItem*> pending;
    // The swap leaves this node with an empty list before any child is deleted.
    pending.swap(node.MImpl->Items);
    while (!pending.empty()) {
        TCtrlKeywordsVocabItem* current = pending.back();
        pending.pop_back();
        auto& children = current->MImpl->Items;
        // Grandchildren move onto the work list, and the list is cleared before delete. The
        // deleted node's own destructor then calls DeleteChildren on an empty list and returns at
        // once.
        pending.insert(pending.end(), children.begin(), children.end());
        children.clear();
        delete current;
    }
}

void TCtrlKeywordsVocabItem::SetValue(const TUnicode& value) { MImpl->Value = value; }

TCtrlKeywordsVocabItem* TCtrlKeywordsVocabItem::AddItem(const TUnicode& value) {
    // The unique_ptr frees the new child if push_back throws. Ownership is released only once the
    // pointer is stored in the list.
    auto child = std::make_unique<TCtrlKeywordsVocabItem>();
    child->SetValue(value);
    MImpl->Items.push_back(child.get());
    return child.release();
}

const TUnicode& TCtrlKeywordsVocabItem::GetValue() const { return MImpl->Value; }

int TCtrlKeywordsVocabItem::ItemCount() const { return static_cast<int>(MImpl->Items.size()); }

const TCtrlKeywordsVocabItem& TCtrlKeywordsVocabItem::GetItem(int index) const {
    INVARIANT(index >= 0 && index < ItemCount(), "Index(" + std::to_string(index) + ") out of bounds.",
              "TCtrlKeywordsVocabItem::GetItem");
    return *MImpl->Items[static_cast<std::size_t>(index)];
}

// ------------------------------------------------------- TCtrlKeywordsVocab

struct TCtrlKeywordsVocab::TCtrlKeywordsVocabImpl {
    TUnicode Name;
    TUnicode URI;
};

TCtrlKeywordsVocab::TCtrlKeywordsVocab() : MImpl(std::make_unique<TCtrlKeywordsVocabImpl>()) {}

TCtrlKeywordsVocab::TCtrlKeywordsVocab(const TCtrlKeywordsVocab& other)
    : TCtrlKeywordsVocabItem(other), MImpl(std::make_unique<TCtrlKeywordsVocabImpl>(*other.MImpl)) {}

TCtrlKeywordsVocab::~TCtrlKeywordsVocab() = default;

void TCtrlKeywordsVocab::SetName(const TUnicode& name) { MImpl->Name = name; }
void TCtrlKeywordsVocab::SetURI(const TUnicode& uri) { MImpl->URI = uri; }
const TUnicode& TCtrlKeywordsVocab::GetName() const { return MImpl->Name; }
const TUnicode& TCtrlKeywordsVocab::GetURI() const { return MImpl->URI; }

} // namespace Templates
