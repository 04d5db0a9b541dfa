/*
 * Builds and edits an XML tree in which each element owns its attributes and content nodes
 * (character data, CDATA, comments, processing instructions, child elements) through raw pointers
 * held in its Impl. An element keeps Content in document order and Children as a second list of
 * only its child elements; the two must stay in step, and each attached node records its Owner,
 * with elements also recording their Parent. The public add methods reject nodes that already have
 * an owner. The Impl functions at the end attach and detach without checks, and mutators do their
 * allocations before committing with steps that cannot throw. A document owns one root element and
 * three misc sequences.
 */
#include "foundation/XmlDocument.h"

#include "foundation/XmlImpl.h"

#include <algorithm>

namespace XML {

using Impl::TAccess;
using Impl::NormalizeWhitespace;

namespace {

// Each of these three helpers throws the exception type of its class with a fixed origin label, so
// callers can write a one-line check followed by the call.
[[noreturn]] void ElementError(const std::string& message) {
    throw EElementError(EXCEPTION_INFO("TElementImpl::InvalidOp", message));
}

[[noreturn]] void MiscSequenceError(const std::string& message) {
    throw EMiscSequenceError(EXCEPTION_INFO("TMiscSequenceImpl::InvalidOp", message));
}

[[noreturn]] void DocumentError(const std::string& message) {
    throw EDocumentError(EXCEPTION_INFO("TDocumentImpl::InvalidOp", message));
}

// Only the four XML whitespace characters count; other control or Unicode spaces are kept as
// ordinary text.
bool IsWhitespace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

// Leading whitespace dropped, inner runs made one space, trailing whitespace dropped.
std::string Impl::NormalizeWhitespace(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // gap is set only once some text has been written, so leading whitespace is dropped; a pending
    // gap becomes one space only before the next non-space, so trailing whitespace is dropped.
    // Example: "  a \n\t b " gives "a b".
    bool gap = false;
    for (char c : text) {
        if (IsWhitespace(c)) {
            gap = !result.empty();
        } else {
            if (gap) {
                result += ' ';
                gap = false;
            }
            result += c;
        }
    }
    return result;
}

namespace {

// True when plain character data would lose whitespace under NormalizeWhitespace: any newline, or
// two whitespace characters in a row. Example: "a  b" and "a\nb" give true, "a b" gives false.
bool NeedsCdata(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            return true;
        if (i > 0 && IsWhitespace(text[i]) && IsWhitespace(text[i - 1]))
            return true;
    }
    return false;
}

// Clears the list after deleting, so the destructor's loop finds no dangling attribute pointers
// when it revisits an element.
void DeleteAttributes(Impl::TElementImpl& impl) {
    for (TAttribute* attribute : impl.Attributes)
        delete attribute;
    impl.Attributes.clear();
}

template <class List, class Predicate>
auto FindFirst(List& list, Predicate predicate) {
    return std::find_if(list.begin(), list.end(), predicate);
}

} // namespace

// ---- base classes ----

TNode::~TNode() = default;
TStreamableNode::~TStreamableNode() = default;

TNamedNode::TNamedNode(const TName& name) : MName(name) {}
TNamedNode::~TNamedNode() = default;
TName TNamedNode::GetName() const { return MName; }

TElementContent::TElementContent(TKind kind) : MKind(kind) {}
TElementContent::~TElementContent() = default;

TMisc::~TMisc() = default;

// ---- character data ----

TCharData::TCharData(const TUnicode& text)
    : TElementContent(TKind::CharData),
      MImpl(new Impl::TCharDataImpl{this, TUnicode(NormalizeWhitespace(text.GetValue()))}) {}

// Stores the text exactly as given, bypassing normalization; the exact and CDATA subclasses use
// this constructor to keep whitespace.
TCharData::TCharData(TKind kind, TUnicode storedText)
    : TElementContent(kind), MImpl(new Impl::TCharDataImpl{this, std::move(storedText)}) {}

TCharData::~TCharData() = default;

// Plain character data normalizes whitespace; TExactCharData and TCdataSection override this to
// return the text unchanged.
TUnicode TCharData::FilterText(const TUnicode& text) const { return TUnicode(NormalizeWhitespace(text.GetValue())); }

TUnicode TCharData::GetText() const { return MImpl->Text; }

TExactCharData::TExactCharData(const TUnicode& text) : TCharData(TKind::CharData, text) {}
TExactCharData::~TExactCharData() = default;
TUnicode TExactCharData::FilterText(const TUnicode& text) const { return text; }

TCdataSection::TCdataSection(const TUnicode& text) : TCharData(TKind::CdataSection, text) {}
TCdataSection::~TCdataSection() = default;
TUnicode TCdataSection::FilterText(const TUnicode& text) const { return text; }

// ---- comment, processing instruction, attribute ----

TComment::TComment(const TUnicode& text) : TElementContent(TKind::Comment), MImpl(new Impl::TCommentImpl{text}) {}
TComment::~TComment() = default;

TProcessingInstruction::TProcessingInstruction(const TPITarget& target, const TPIData& data)
    : TElementContent(TKind::ProcessingInstruction), MImpl(new Impl::TProcessingInstructionImpl{target, data}) {}
TProcessingInstruction::~TProcessingInstruction() = default;

TAttribute::TAttribute(const TName& name, const TAttributeValue& value)
    : TNamedNode(name), MImpl(new Impl::TAttributeImpl{this, value}) {}
TAttribute::~TAttribute() = default;
TAttributeValue TAttribute::GetValue() const { return MImpl->Value; }
void TAttribute::SetValue(const TAttributeValue& value) { MImpl->Value = value; }

// ---- element ----

TElement::TElement(const TName& name)
    : TElementContent(TKind::Element), TNamedNode(name), MImpl(new Impl::TElementImpl{this}) {}

// Runs SetText on an empty element, so it takes the short path that only attaches the new node.
TElement::TElement(const TName& name, const TUnicode& text) : TElement(name) { SetText(text); }

// Deletes the subtree bottom up in place: it descends into the last child
// that still holds something and deletes a node once it holds nothing. No
// depth of nesting reaches the stack, and nothing is allocated, so that a
// destructor run while a lack of memory unwinds cannot throw.
TElement::~TElement() {
    Impl::TElementImpl* current = MImpl.get();
    for (;;) {
        DeleteAttributes(*current);
        if (!current->Content.empty()) {
            TElementContent* node = current->Content.back();
            if (TAccess::Kind(*node) == TAccess::TKind::Element) {
                Impl::TElementImpl& child = TAccess::Of(static_cast<TElement&>(*node));
                if (!child.Content.empty() || !child.Attributes.empty()) {
                    // Parent of a child still in its parent's Content is reused as a back pointer
                    // for the climb at the end of the loop; the child is deleted soon afterwards,
                    // so nothing reads the overwritten value later.
                    child.Parent = current->Owner; // the way back up
                    current = &child;
                    continue;
                }
            }
            // The node is popped before it is deleted, so the list never holds a pointer to freed
            // memory. An element reaching this point has no attributes and no content, so its own
            // destructor does no work.
            current->Content.pop_back();
            delete node;
            continue;
        }
        // Children only mirrors the element entries of Content, which are all deleted by now;
        // clearing it frees nothing.
        current->Children.clear();
        if (current == MImpl.get())
            break;
        // Climbs back to the element whose Content still holds this emptied one; it is popped and
        // deleted on the next pass.
        current = &TAccess::Of(*current->Parent);
    }
}

void TElement::AddAttribute(const TName& name, const TAttributeValue& value) {
    // The unique_ptr frees the new attribute if the checked overload throws, and it is released
    // only after the element has taken ownership.
    std::unique_ptr<TAttribute> attribute(new TAttribute(name, value));
    AddAttribute(attribute.get());
    attribute.release();
}

void TElement::AddAttribute(TAttribute* attribute) {
    if (!attribute)
        ElementError("Attribute==NULL");
    const std::string& name = TAccess::Name(*attribute);
    // An attribute that already belongs to some element, or whose name is already used here, is
    // refused; the caller keeps ownership of a refused pointer.
    if (TAccess::Owner(*attribute) ||
        FindFirst(MImpl->Attributes, [&](TAttribute* a) { return TAccess::Name(*a) == name; }) !=
            MImpl->Attributes.end())
        ElementError("'Attribute' already exist");
    Impl::AttachAttribute(*this, attribute);
}

void TElement::RemoveAttribute(const TName& name) {
    // Erasing before deleting keeps the list free of dangling pointers even for that moment.
    auto found = FindFirst(MImpl->Attributes, [&](TAttribute* a) { return TAccess::Name(*a) == name.GetValue(); });
    if (found == MImpl->Attributes.end())
        ElementError("'" + name.GetValue() + "' doesn't exist");
    TAttribute* attribute = *found;
    MImpl->Attributes.erase(found);
    delete attribute;
}

unsigned TElement::GetAttributeCount() const { return static_cast<unsigned>(MImpl->Attributes.size()); }

TAttribute* TElement::GetAttribute(const TName& name) {
    // Delegates to the const overload so that the lookup and its error exist in one place.
    return const_cast<TAttribute*>(static_cast<const TElement*>(this)->GetAttribute(name));
}

// Throws when the name is missing; use HasAttribute to test first.
const TAttribute* TElement::GetAttribute(const TName& name) const {
    auto found = FindFirst(MImpl->Attributes, [&](TAttribute* a) { return TAccess::Name(*a) == name.GetValue(); });
    if (found == MImpl->Attributes.end())
        ElementError("'" + name.GetValue() + "' doesn't exist");
    return *found;
}

bool TElement::HasAttribute(const TName& name) const {
    return FindFirst(MImpl->Attributes, [&](TAttribute* a) { return TAccess::Name(*a) == name.GetValue(); }) !=
           MImpl->Attributes.end();
}

void TElement::AddContent(TElementContent* content) {
    if (!content)
        ElementError("Content==NULL");
    // Non-element content that is already owned by another element is refused further down;
    // elements get their own parent and cycle checks in AppendElement.
    if (TAccess::Owner(*content) == this)
        ElementError("'Content' already exist");
    if (TAccess::Kind(*content) == TAccess::TKind::Element) {
        // Checked before anything changes, so that the element never has two owners.
        AppendElement(static_cast<TElement*>(content));
        return;
    }
    if (TAccess::Owner(*content))
        ElementError("'Content' already exist");
    Impl::AttachContent(*this, content);
}

unsigned TElement::GetContentCount() const { return static_cast<unsigned>(MImpl->Content.size()); }

TElement* TElement::AddElement(const TName& name) {
    // Same pattern as AddAttribute: freed on failure, and the returned pointer stays owned by this
    // element.
    std::unique_ptr<TElement> element(new TElement(name));
    AppendElement(element.get());
    return element.release();
}

TElement* TElement::AddElement(const TName& name, const TUnicode& text) {
    std::unique_ptr<TElement> element(new TElement(name, text));
    AppendElement(element.get());
    return element.release();
}

void TElement::AppendElement(TElement* element) {
    if (!element)
        ElementError("Element==NULL");
    // Parent checks come first, so an element that already sits anywhere in a tree is never moved
    // implicitly; it must be extracted first.
    if (element->MImpl->Parent == this)
        ElementError("'Element' already exist");
    if (element->MImpl->Parent || TAccess::Owner(*element))
        ElementError("'Element' already has a parent");
    // An element cannot become a descendant of itself.
    if (element == this)
        ElementError("'Element' is the element itself or one of its ancestors");
    // An ancestor of this element has at least one child, so the upward walk through Parent links
    // is skipped for a childless candidate.
    if (!element->MImpl->Children.empty())
        for (const TElement* ancestor = MImpl->Parent; ancestor; ancestor = ancestor->MImpl->Parent)
            if (ancestor == element)
                ElementError("'Element' is the element itself or one of its ancestors");
    Impl::AttachChild(*this, element);
}

void TElement::RemoveElement(unsigned index) {
    if (index >= MImpl->Children.size())
        ElementError("'Index' out of bounds");
    RemoveElement(MImpl->Children[index]);
}

void TElement::RemoveElement(TElement* element) {
    if (!element)
        ElementError("Element==NULL");
    if (element->MImpl->Parent != this)
        ElementError("'Element' doesn't exist");
    // DetachChild unlinks the child from both lists, and delete then runs the iterative destructor
    // over its subtree.
    delete Impl::DetachChild(*this, element);
}

// Removes only the first child with that name and throws when there is none.
void TElement::RemoveElement(const TName& name) { RemoveElement(GetElement(name)); }

// The caller takes ownership of the returned element, which has no owner and no parent.
TElement* TElement::ExtractElement(unsigned index) {
    if (index >= MImpl->Children.size())
        ElementError("'Index' out of bounds");
    return Impl::DetachChild(*this, MImpl->Children[index]);
}

// GetElement throws when no child has that name, so DetachChild always receives a current child.
TElement* TElement::ExtractElement(const TName& name) { return Impl::DetachChild(*this, GetElement(name)); }

std::vector<std::unique_ptr<TElement>> TElement::ExtractElements(const TName& name) {
    // Every allocation comes first, while the element still owns all its
    // children; what follows cannot fail, so that memory running out leaves
    // the element as it was and no child with two owners.
    const std::string& wanted = name.GetValue();
    std::vector<TElementContent*> content;
    std::vector<TElement*> children;
    content.reserve(MImpl->Content.size());
    children.reserve(MImpl->Children.size());
    // Builds the surviving children first. Example: children a, b, a with name "a" leave children
    // {b} and reserve two slots in taken.
    for (TElement* child : MImpl->Children)
        if (TAccess::Name(*child) != wanted)
            children.push_back(child);
    std::vector<std::unique_ptr<TElement>> taken;
    taken.reserve(MImpl->Children.size() - children.size());
    for (TElementContent* node : MImpl->Content) {
        TElement* child = TAccess::Kind(*node) == TAccess::TKind::Element ? static_cast<TElement*>(node) : nullptr;
        if (!child || TAccess::Name(*child) != wanted)
            content.push_back(node);
    }
    // Nothing below can throw: taken has room for every match, and swap does not allocate.
    for (TElement* child : MImpl->Children)
        if (TAccess::Name(*child) == wanted) {
            TAccess::Owner(*child) = nullptr;
            TAccess::Of(*child).Parent = nullptr;
            taken.emplace_back(child);
        }
    MImpl->Content.swap(content);
    MImpl->Children.swap(children);
    return taken;
}

unsigned TElement::GetElementCount() const { return static_cast<unsigned>(MImpl->Children.size()); }

TElement* TElement::GetElement(unsigned index) {
    return const_cast<TElement*>(static_cast<const TElement*>(this)->GetElement(index));
}

const TElement* TElement::GetElement(unsigned index) const {
    if (index >= MImpl->Children.size())
        ElementError("'Index' out of bounds");
    return MImpl->Children[index];
}

TElement* TElement::GetElement(const TName& name) {
    return const_cast<TElement*>(static_cast<const TElement*>(this)->GetElement(name));
}

const TElement* TElement::GetElement(const TName& name) const {
    // Finds the first child with that name in document order; later children with the same name
    // are reached only by index.
    auto found = FindFirst(MImpl->Children, [&](TElement* e) { return TAccess::Name(*e) == name.GetValue(); });
    if (found == MImpl->Children.end())
        ElementError("'" + name.GetValue() + "' doesn't exist");
    return *found;
}

bool TElement::HasElement(const TName& name) const {
    return FindFirst(MImpl->Children, [&](TElement* e) { return TAccess::Name(*e) == name.GetValue(); }) !=
           MImpl->Children.end();
}

void TElement::AddExactText(const TUnicode& text) {
    std::unique_ptr<TCharData> node;
    // Text containing '\r' becomes exact character data, and other text a CDATA section. Both keep
    // the text unchanged, and GetText and SetText treat both as text.
    if (text.GetValue().find('\r') != std::string::npos)
        node.reset(new TExactCharData(text));
    else
        node.reset(new TCdataSection(text));
    AddContent(node.get());
    node.release();
}

void TElement::SetText(const TUnicode& text) {
    std::unique_ptr<TCharData> node;
    // Empty text creates no node, so SetText("") only removes the existing text.
    if (!text.IsEmpty()) {
        if (NeedsCdata(text.GetValue()))
            node.reset(new TCdataSection(text));
        else
            node.reset(new TCharData(text));
    }
    // Nothing to replace, as in every element built with its text.
    if (MImpl->Content.empty()) {
        if (node) {
            Impl::AttachContent(*this, node.get());
            node.release();
        }
        return;
    }
    std::vector<TElementContent*> kept;
    // The extra slot lets the new node be added without a reallocation. Every allocation happens
    // before the swap, so a failure leaves the old content in place.
    kept.reserve(MImpl->Content.size() + 1);
    std::vector<TElementContent*> removed;
    for (TElementContent* content : MImpl->Content)
        (TAccess::IsCharData(*content) ? removed : kept).push_back(content);
    if (node)
        kept.push_back(node.get());
    MImpl->Content.swap(kept);
    // The owner is recorded only after the swap has committed the node to Content.
    if (node)
        TAccess::Owner(*node.release()) = this;
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        delete *it;
}

// Concatenates the text of all character-data nodes in document order with nothing between them,
// skipping child elements.
TUnicode TElement::GetText() const {
    std::string text;
    for (const TElementContent* content : MImpl->Content)
        if (TAccess::IsCharData(*content))
            text += TAccess::Of(static_cast<const TCharData&>(*content)).Text.GetValue();
    return TUnicode(std::move(text));
}

TElement* TElement::GetParent() const { return MImpl->Parent; }

bool TElement::HasParent() const { return MImpl->Parent != nullptr; }

// ---- misc sequence ----

TMiscSequence::TMiscSequence() : MImpl(new Impl::TMiscSequenceImpl) {}

// The sequence owns every node it holds; Add records itself as owner so the same node cannot be
// added twice.
TMiscSequence::~TMiscSequence() {
    for (TMisc* misc : MImpl->Nodes)
        delete misc;
}

void TMiscSequence::Add(TMisc* misc) {
    if (!misc)
        MiscSequenceError("Misc==NULL");
    if (TAccess::Owner(*misc))
        MiscSequenceError("'Misc' already exist");
    MImpl->Nodes.push_back(misc);
    TAccess::Owner(*misc) = this;
}

// ---- document ----

TDocument::TDocument() : MImpl(new Impl::TDocumentImpl) {}

TDocument::TDocument(TElement* root) : TDocument() { SetRootElement(root); }

TDocument::~TDocument() { delete MImpl->Root; }

void TDocument::SetRootElement(TElement* root) {
    // Passing the current root again returns early; otherwise the code below would delete the root
    // it just installed.
    if (root == MImpl->Root)
        return;
    if (root && (root->HasParent() || TAccess::Owner(*root)))
        DocumentError("'Element' already has a parent");
    // The new root is installed before the old one is deleted. Passing null deletes the current
    // root and leaves the document empty.
    TElement* previous = MImpl->Root;
    MImpl->Root = root;
    if (root)
        TAccess::Owner(*root) = this;
    delete previous;
}

// Ownership passes to the caller, and the document is left without a root; returns null if there
// was none.
TElement* TDocument::ReleaseRootElement() {
    TElement* root = MImpl->Root;
    MImpl->Root = nullptr;
    if (root)
        TAccess::Owner(*root) = nullptr;
    return root;
}

TElement* TDocument::GetRootElement() { return MImpl->Root; }
const TElement* TDocument::GetRootElement() const { return MImpl->Root; }

TMiscSequence& TDocument::GetMisc(unsigned index) {
    // Only indices 0, 1 and 2 are accepted.
    if (index > 2)
        DocumentError("'Index' out of bounds");
    return MImpl->Misc[index];
}

const TMiscSequence& TDocument::GetMisc(unsigned index) const {
    if (index > 2)
        DocumentError("'Index' out of bounds");
    return MImpl->Misc[index];
}

// ---- attachment without checks, for callers that have checked already ----

namespace Impl {

namespace {

// The smallest heap block holds three pointers: start there rather than at one.
template <class T>
void Append(std::vector<T*>& list, T* item) {
    if (list.capacity() == 0)
        list.reserve(3);
    list.push_back(item);
}

} // namespace

TCharData* TAccess::NewCharData(std::string_view text) {
    // Normalizes whitespace in the same way as the public TCharData constructor.
    return new TCharData(TKind::CharData, TUnicode(NormalizeWhitespace(text)));
}

void AttachAttribute(TElement& element, TAttribute* attribute) {
    Append(TAccess::Of(element).Attributes, attribute);
    TAccess::Owner(*attribute) = &element;
}

void AttachContent(TElement& element, TElementContent* content) {
    Append(TAccess::Of(element).Content, content);
    TAccess::Owner(*content) = &element;
}

void AttachChild(TElement& parent, TElement* child) {
    TElementImpl& impl = TAccess::Of(parent);
    // Content grows first; if growing Children then throws, the entry is popped again so that the
    // two lists never disagree.
    Append(impl.Content, static_cast<TElementContent*>(child));
    try {
        Append(impl.Children, child);
    } catch (...) {
        impl.Content.pop_back();
        throw;
    }
    // Owner and Parent are set only after both lists hold the child.
    TAccess::Owner(*child) = &parent;
    TAccess::Of(*child).Parent = &parent;
}

TElement* DetachChild(TElement& parent, TElement* child) {
    TElementImpl& impl = TAccess::Of(parent);
    // The child must be in both lists of this parent; every caller makes sure of this with a
    // parent check or a lookup beforehand.
    impl.Children.erase(std::find(impl.Children.begin(), impl.Children.end(), child));
    impl.Content.erase(std::find(impl.Content.begin(), impl.Content.end(), static_cast<TElementContent*>(child)));
    TAccess::Owner(*child) = nullptr;
    TAccess::Of(*child).Parent = nullptr;
    return child;
}

} // namespace Impl

} // namespace XML
