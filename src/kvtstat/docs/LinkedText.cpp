/*
 * Links, linked texts and linked-text lists are handles that delete heap impls, and each impl
 * reports changes to its TLinkManager owner. A link owns its "ExtLink" element. A linked text owns
 * a text and a link, and factory-made texts give their link the same owner. A list is itself a
 * manager, so a change to any of its items goes through its Changed to its own owner. Objects
 * built by the default or copy constructors have a null owner and report to nobody, while the
 * factories refuse a null owner for links and texts.
 */
#include "kvtstat/docs/LinkedText.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlUtils.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/LinkedTextImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char LinkElementName[] = "ExtLink";

} // namespace

// ---------------------------------------------------------------- link

TLinkImpl::TLinkImpl(TLinkManager* owner)
    : MOwner(owner), MElement(std::make_unique<XML::TElement>(TName(LinkElementName))) {}

// The element is taken over only after the check passes, so when the check raises, the caller
// still owns it.
TLinkImpl::TLinkImpl(TLinkManager* owner, XML::TElement* element) : MOwner(owner) {
    CheckPartElement(InvalidOp, owner, element, LinkElementName, "Element==NULL");
    MElement.reset(element);
}

TLinkImpl::~TLinkImpl() = default;

void TLinkImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ELinkError, "TLinkImpl::InvalidOp", message);
}

void TLinkImpl::SetAttribute(const char* name, TUnicode& held, const TUnicode& value) {
    // The comparison is made with the value last given to this setter, not with the element:
    // setting Title "A" twice writes and reports once.
    if (!StringsDiffer(held.GetValue(), value.GetValue()))
        return;
    InsertAttribute(*MElement, name, value);
    // The held value is updated only after the element has changed, so a raising insert leaves
    // both as they were.
    held = value;
    Notify();
}

bool TLinkImpl::HasContent() const {
    return ElementHasContent(*MElement);
}

// The clone replaces the element wholesale, so attributes set earlier are gone. A notice is sent
// even when the two elements are equal.
void TLinkImpl::Assign(const TLinkImpl& other) {
    MElement.reset(XML::CloneElement(*other.MElement));
    Notify();
}

void TLinkImpl::Notify() {
    // A null owner means a stand-alone link, which reports to nobody.
    if (MOwner)
        MOwner->Changed();
}

TLink::TLink() : MImpl(new TLinkImpl(nullptr)) {}

// The new impl has no owner, so the notice from Assign goes nowhere.
TLink::TLink(const TLink& other) : MImpl(new TLinkImpl(nullptr)) {
    MImpl->Assign(*other.MImpl);
}

TLink::TLink(TLinkImpl* impl) : MImpl(impl) {}

TLink::~TLink() {
    delete MImpl;
}

TLink& TLink::operator=(const TLink& other) {
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

void TLink::SetTitle(const TUnicode& title) {
    MImpl->SetTitle(title);
}

void TLink::SetRole(const TUnicode& role) {
    MImpl->SetRole(role);
}

void TLink::SetURI(const TUnicode& uri) {
    MImpl->SetURI(uri);
}

bool TLink::HasContent() const {
    return MImpl->HasContent();
}

// ---------------------------------------------------------------- linked text

TLinkedTextImpl::TLinkedTextImpl(TLinkManager* owner, std::unique_ptr<TLink> link)
    : MOwner(owner), MLink(std::move(link)) {}

TLinkedTextImpl::~TLinkedTextImpl() = default;

void TLinkedTextImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ELinkError, "TLinkedTextImpl::InvalidOp", message);
}

void TLinkedTextImpl::SetText(const TUnicode& text) {
    if (!StringsDiffer(MText.GetValue(), text.GetValue()))
        return;
    MText = text;
    if (MOwner)
        MOwner->Changed();
}

bool TLinkedTextImpl::HasContent() const {
    // A link with any attribute counts, even when the text is empty.
    return !MText.IsEmpty() || MLink->HasContent();
}

void TLinkedTextImpl::Assign(const TLinkedTextImpl& other) {
    // The text without a notice of its own; the link sends the one notice.
    MText = other.MText;
    // Because this goes through the link's impl, the clone and its single notice reach the link's
    // owner, which for factory-made texts is this text's owner.
    MLink->MImpl->Assign(*other.MLink->MImpl);
}

TLinkedText::TLinkedText() : MImpl(new TLinkedTextImpl(nullptr, std::make_unique<TLink>())) {}

// Delegating gives the stand-alone text and link before copying, so Assign never meets a null
// link.
TLinkedText::TLinkedText(const TLinkedText& other) : TLinkedText() {
    MImpl->Assign(*other.MImpl);
}

TLinkedText::TLinkedText(TLinkedTextImpl* impl) : MImpl(impl) {}

TLinkedText::~TLinkedText() {
    delete MImpl;
}

TLinkedText& TLinkedText::operator=(const TLinkedText& other) {
    // Comparing impls also catches two handles that share one impl.
    if (this != &other && MImpl != other.MImpl)
        MImpl->Assign(*other.MImpl);
    return *this;
}

void TLinkedText::SetText(const TUnicode& text) {
    MImpl->SetText(text);
}

TUnicode TLinkedText::GetText() const {
    return MImpl->GetText();
}

TLink& TLinkedText::GetLink() {
    return MImpl->GetLink();
}

const TLink& TLinkedText::GetLink() const {
    return MImpl->GetLink();
}

bool TLinkedText::HasContent() const {
    return MImpl->HasContent();
}

const XML::TElement& TLinkManager::GetLinkElement(const TLinkedText& text) {
    // This returns the live element, so the reference is valid only while the text and its link
    // keep it.
    return text.MImpl->GetLink().MImpl->GetElement();
}

// ---------------------------------------------------------------- linked-text list

TLinkedTextListImpl::TLinkedTextListImpl(TLinkManager* owner) : MOwner(owner) {}

TLinkedTextListImpl::~TLinkedTextListImpl() = default;

void TLinkedTextListImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(ELinkedTextListError, "TLinkedTextListImpl::InvalidOp", message);
}

void TLinkedTextListImpl::Changed() {
    // Every item is made with this list as its owner, so item changes arrive here and pass upward.
    if (MOwner)
        MOwner->Changed();
}

void TLinkedTextListImpl::Add(const TLinkedText& text) {
    // The item reports to this list, so the assignment below already sends one notice upward.
    auto item = CreateLinkedText(this);
    *item = text;
    MItems.push_back(std::move(item));
    // This notice comes after the push, so the owner sees the list with the new item in it.
    Changed();
}

void TLinkedTextListImpl::CheckIndex(int index) const {
    // For example, with 3 items, index 3 or -1 raises "Index(3) out of bounds." or "Index(-1) out
    // of bounds.".
    if (index < 0 || index >= Count())
        InvalidOp("Index(" + std::to_string(index) + ") out of bounds.");
}

TLinkedText& TLinkedTextListImpl::Get(int index) {
    CheckIndex(index);
    return *MItems[static_cast<std::size_t>(index)];
}

bool TLinkedTextListImpl::HasContent() const {
    // The scan stops at the first item with content; an empty list has none.
    for (const auto& item : MItems)
        if (item->HasContent())
            return true;
    return false;
}

void TLinkedTextListImpl::Assign(const TLinkedTextListImpl& other) {
    if (this == &other)
        return;
    // Clearing sends no notice and each Add sends its own, so copying an empty list into a full
    // one reports nothing.
    MItems.clear();
    for (const auto& item : other.MItems)
        Add(*item);
}

void TLinkedTextListImpl::Read(XML::TElement& element, const char* itemName) {
    const TName name(itemName);
    // Children with other names are left in place and stay in the element.
    for (unsigned i = 0; i < element.GetElementCount(); ++i) {
        XML::TElement& child = *element.GetElement(i);
        if (!(child.GetName() == name))
            continue;
        std::unique_ptr<TLinkedText> item;
        // When the item has an "ExtLink" element, the linked text's link takes it over; otherwise
        // the item gets a new empty link.
        if (auto link = ExtractChild(child, LinkElementName)) {
            item = CreateLinkedText(this, link.get());
            // Ownership passes only after the factory returned; if it raised, the unique_ptr frees
            // the element.
            link.release();
        } else {
            item = CreateLinkedText(this);
        }
        // SetText reports to this list, so the owner hears of each non-empty text while reading
        // runs.
        item->SetText(child.GetText());
        MItems.push_back(std::move(item));
    }
    // Removal runs from the end so that the indexes still to visit stay valid. For example,
    // children [a, x, a] lose index 2, keep 1 and then lose 0.
    for (unsigned i = element.GetElementCount(); i-- > 0;)
        if (element.GetElement(i)->GetName() == name)
            element.RemoveElement(i);
}

// A null owner makes the list stand-alone.
TLinkedTextList::TLinkedTextList() : MImpl(new TLinkedTextListImpl(nullptr)) {}

TLinkedTextList::TLinkedTextList(const TLinkedTextList& other) : TLinkedTextList() {
    MImpl->Assign(*other.MImpl);
}

TLinkedTextList::TLinkedTextList(TLinkedTextListImpl* impl) : MImpl(impl) {}

TLinkedTextList::~TLinkedTextList() {
    delete MImpl;
}

TLinkedTextList& TLinkedTextList::operator=(const TLinkedTextList& other) {
    if (this != &other)
        MImpl->Assign(*other.MImpl);
    return *this;
}

void TLinkedTextList::Add(const TLinkedText& text) {
    MImpl->Add(text);
}

int TLinkedTextList::Count() const {
    return MImpl->Count();
}

TLinkedText& TLinkedTextList::Get(int index) {
    return MImpl->Get(index);
}

const TLinkedText& TLinkedTextList::Get(int index) const {
    return MImpl->Get(index);
}

bool TLinkedTextList::HasContent() const {
    return MImpl->HasContent();
}

// ---------------------------------------------------------------- factories

std::unique_ptr<TLink> CreateLink(TLinkManager* owner) {
    // Only the constructors of TLink can make a link without an owner.
    if (!owner)
        TLinkImpl::InvalidOp("Owner==NULL.");
    return std::make_unique<TLink>(new TLinkImpl(owner));
}

std::unique_ptr<TLink> CreateLink(TLinkManager* owner, XML::TElement* element) {
    auto impl = std::make_unique<TLinkImpl>(owner, element);
    // The impl is released only once the handle owns it, so a raise while building the handle
    // frees the impl.
    auto link = std::make_unique<TLink>(impl.get());
    impl.release();
    return link;
}

std::unique_ptr<TLinkedText> CreateLinkedText(TLinkManager* owner) {
    if (!owner)
        TLinkedTextImpl::InvalidOp("Owner==NULL.");
    // The link gets the same owner, so a change to the link reaches the text's owner directly.
    auto impl = std::make_unique<TLinkedTextImpl>(owner, CreateLink(owner));
    auto text = std::make_unique<TLinkedText>(impl.get());
    impl.release();
    return text;
}

std::unique_ptr<TLinkedText> CreateLinkedText(TLinkManager* owner, XML::TElement* element) {
    if (!owner)
        TLinkedTextImpl::InvalidOp("Owner==NULL.");
    auto impl = std::make_unique<TLinkedTextImpl>(owner, CreateLink(owner, element));
    auto text = std::make_unique<TLinkedText>(impl.get());
    impl.release();
    return text;
}

std::unique_ptr<TLinkedTextList> CreateLinkedTextList(TLinkManager* owner) {
    auto impl = std::make_unique<TLinkedTextListImpl>(owner);
    auto list = std::make_unique<TLinkedTextList>(impl.get());
    impl.release();
    return list;
}

std::unique_ptr<TLinkedTextList> CreateLinkedTextList(TLinkManager* owner, XML::TElement& element,
                                                      const char* itemName) {
    auto impl = std::make_unique<TLinkedTextListImpl>(owner);
    // Reading runs before the handle exists; if it raises, the unique_ptr frees the impl together
    // with the items read so far.
    impl->Read(element, itemName);
    auto list = std::make_unique<TLinkedTextList>(impl.get());
    impl.release();
    return list;
}

} // namespace KVTstat
