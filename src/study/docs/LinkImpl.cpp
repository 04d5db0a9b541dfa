/*
 * Keeps an external link as its own ExtLink element and caches URI, Title and Role, which Load
 * reads on first use. Setters load, compare, write the attribute, update the cache and notify the
 * TLinkManager owner. Assign swaps in a cloned element and forces a reload.
 */
#include "study/docs/LinkImpl.h"

#include "foundation/Shell.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/XMLIO.h"

namespace DravonoImpl {

namespace {
const char* const LinkElementName = "ExtLink";
const char* const ConstructorName = "TLinkImpl::TLinkImpl";
} // namespace

// A fresh element has no attributes, so the empty cached strings already match it and MLoaded
// starts true.
TLinkImpl::TLinkImpl() : MElement(std::make_unique<XML::TElement>(LinkElementName)), MLoaded(true) {}

TLinkImpl::TLinkImpl(TLinkManager* owner) {
    CHECK_PART_OWNER(owner, ConstructorName);
    MOwner = owner;
    MElement = std::make_unique<XML::TElement>(LinkElementName);
    MLoaded = true;
}

TLinkImpl::TLinkImpl(TLinkManager* owner, XML::TElement* element) {
    CHECK_PART_OWNER(owner, ConstructorName);
    CHECK_PART_ELEMENT(element, LinkElementName, ConstructorName);
    MOwner = owner;
    MElement.reset(element);
}

TLinkImpl::TLinkImpl(const TLinkImpl& other) : MElement(XML::CloneElement(*other.MElement)) {}

TLinkImpl::~TLinkImpl() = default;

void TLinkImpl::Assign(const TLinkImpl& other) {
    if (this == &other)
        return;
    MElement.reset(XML::CloneElement(*other.MElement));
    // The cache still describes the old element, so the next access must reload it.
    MLoaded = false;
    NotifyOwner();
}

void TLinkImpl::Load() const {
    if (MLoaded)
        return;
    auto attribute = [this](const char* name) {
        // A missing attribute yields an empty string; an element with only URI gives an empty
        // Title and Role.
        return MElement->HasAttribute(name) ? TUnicode(MElement->GetAttribute(name)->GetValue().GetValue())
                                            : TUnicode();
    };
    MURI = attribute("URI");
    MTitle = attribute("Title");
    MRole = attribute("Role");
    MLoaded = true;
}

TUnicode TLinkImpl::GetURI() const {
    Load();
    return MURI;
}

TUnicode TLinkImpl::GetTitle() const {
    Load();
    return MTitle;
}

TUnicode TLinkImpl::GetRole() const {
    Load();
    return MRole;
}

void TLinkImpl::SetURI(const TUnicode& value) { SetValue("URI", MURI, value); }
void TLinkImpl::SetTitle(const TUnicode& value) { SetValue("Title", MTitle, value); }
void TLinkImpl::SetRole(const TUnicode& value) { SetValue("Role", MRole, value); }

void TLinkImpl::SetValue(const char* name, TUnicode& cached, const TUnicode& value) {
    // Loading first makes the comparison run against the element's current value rather than an
    // unread cache; an equal value writes nothing and tells nobody.
    Load();
    if (!StringsDiffer(cached.GetValue(), value.GetValue()))
        return;
    InsertAttribute(MElement.get(), name, value.GetValue());
    cached = value;
    NotifyOwner();
}

bool TLinkImpl::HasContent() const { return HasKeptContent(*MElement); }

void TLinkImpl::NotifyOwner() {
    if (MOwner != nullptr)
        MOwner->Changed();
}

} // namespace DravonoImpl
