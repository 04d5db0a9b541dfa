/*
 * Implements three linked parts. TOtherMaterialImpl keeps a source element plus a URI, title,
 * description and notes, and builds its output element on demand, caching it until Changed.
 * TOtherMaterialsImpl owns material handles read from OtherMaterial children and reports changes
 * to either a study or a TOtherStudyMaterialsImpl, depending on the constructor used.
 * TOtherStudyMaterialsImpl holds four such lists, each inside its own wrapper element. A change
 * thus travels from a material to its list, then to the list's owner.
 */
#include "study/docs/OtherMaterialsImpl.h"

#include "foundation/Shell.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlUtils.h"
#include "study/XMLIO.h"

#include <string>

namespace DravonoImpl {

namespace {
const char* const MaterialName = "OtherMaterial";
const char* const ListName = "OtherMaterials";
const char* const StudyMaterialsName = "OtherStudyMaterials";
} // namespace

// ---- TOtherMaterialImpl

TOtherMaterialImpl::TOtherMaterialImpl() : MSource(std::make_unique<XML::TElement>(MaterialName)) {}

// The element becomes the source. URI and Title are read as attributes, and the description and
// notes as text of the Desc and Notes children.
TOtherMaterialImpl::TOtherMaterialImpl(TOtherMaterialsImpl* owner, XML::TElement* element) {
    const char* const function = "TOtherMaterialImpl::TOtherMaterialImpl";
    CHECK_PART_OWNER(owner, function);
    CHECK_PART_ELEMENT(element, MaterialName, function);
    MOwner = owner;
    MSource.reset(element);
    MURI = ReadAttribute(element, "URI");
    MTitle = ReadAttribute(element, "Title");
    MDescription = ReadElementText(element, "Desc");
    MNotes = ReadElementText(element, "Notes");
}

// Copies the values and clones the source but not the owner or the cached built element, so the
// copy builds its own element when first asked.
TOtherMaterialImpl::TOtherMaterialImpl(const TOtherMaterialImpl& other)
    : MSource(XML::CloneElement(*other.MSource)), MURI(other.MURI), MTitle(other.MTitle),
      MDescription(other.MDescription), MNotes(other.MNotes) {}

TOtherMaterialImpl::~TOtherMaterialImpl() = default;

// Keeps MOwner, so the material stays attached to its list. Changed then drops the old built
// element and tells that list.
void TOtherMaterialImpl::Assign(const TOtherMaterialImpl& other) {
    if (this == &other)
        return;
    MSource.reset(XML::CloneElement(*other.MSource));
    MURI = other.MURI;
    MTitle = other.MTitle;
    MDescription = other.MDescription;
    MNotes = other.MNotes;
    Changed();
}

// Returns the cached element when there is one. Otherwise it clones the source and adds URI and
// Title only when they are non-empty. The returned pointer belongs to this object and is freed by
// the next Changed.
XML::TElement* TOtherMaterialImpl::GetElement() {
    if (MBuilt)
        return MBuilt.get();
    std::unique_ptr<XML::TElement> built(XML::CloneElement(*MSource));
    if (!MURI.IsEmpty())
        built->AddAttribute("URI", MURI.GetValue());
    if (!MTitle.IsEmpty())
        built->AddAttribute("Title", MTitle.GetValue());
    InsertElementText(MDescription, built.get(), "Desc");
    InsertElementText(MNotes, built.get(), "Notes");
    MBuilt = std::move(built);
    return MBuilt.get();
}

void TOtherMaterialImpl::Changed() {
    MBuilt.reset();
    if (MOwner != nullptr)
        MOwner->Changed();
}

// ---- TOtherMaterialsImpl

TOtherMaterialsImpl::TOtherMaterialsImpl(AStudyPartsOwner* study) : MStudy(study) { Initialize(study, nullptr); }

TOtherMaterialsImpl::TOtherMaterialsImpl(AStudyPartsOwner* study, XML::TElement* element) : MStudy(study) {
    Initialize(study, element);
}

TOtherMaterialsImpl::TOtherMaterialsImpl(APartOwner* otherStudyMaterials) : MOtherStudyMaterials(otherStudyMaterials) {
    Initialize(otherStudyMaterials, nullptr);
}

TOtherMaterialsImpl::TOtherMaterialsImpl(APartOwner* otherStudyMaterials, XML::TElement* element)
    : MOtherStudyMaterials(otherStudyMaterials) {
    Initialize(otherStudyMaterials, element);
}

TOtherMaterialsImpl::~TOtherMaterialsImpl() = default;

// The owner is taken as void* only for the owner check, so both owner kinds can share this code. A
// null element means a new empty list with nothing to read.
void TOtherMaterialsImpl::Initialize(const void* owner, XML::TElement* element) {
    const char* const function = "TOtherMaterialsImpl::TOtherMaterialsImpl";
    CHECK_PART_OWNER(owner, function);
    if (element == nullptr) {
        CreateSource(ListName);
        return;
    }
    CHECK_PART_ELEMENT(element, ListName, function);
    AdoptSource(element);
    Read();
}

void TOtherMaterialsImpl::Read() {
    XML::TElement& source = Source();
    std::vector<std::unique_ptr<XML::TElement>> detached;
    // Children are extracted from the end because extracting at i shifts the ones after it, and
    // the second loop then reverses to restore document order. Example: children [A, x, B] with A
    // and B materials: i=2 takes B and i=0 takes A, so detached is [B, A] and the items become A,
    // B; x stays in the source. With no children the loop body never runs.
    for (unsigned i = source.GetElementCount(); i-- > 0;)
        if (source.GetElement(i)->GetName().GetValue() == MaterialName)
            detached.emplace_back(source.ExtractElement(i));
    // release hands each element to a new TOtherMaterialImpl that owns it, with this list as its
    // owner.
    for (auto child = detached.rbegin(); child != detached.rend(); ++child)
        MItems.push_back(std::make_unique<Dravono::TOtherMaterial>(new TOtherMaterialImpl(this, child->release())));
}

// Although const, it returns a mutable material, and assigning to it goes through Assign, which
// notifies this list. Example: with 3 items, Index 3 fails the check with "Index(3) out of
// bounds.".
Dravono::TOtherMaterial& TOtherMaterialsImpl::Get(int Index) const {
    // The condition is the text that the check reports.
    // clang-format off
    INVARIANT(Index>=0&&Index<(int)MItems.size(), "Index(" + std::to_string(Index) + ") out of bounds.",
              "TOtherMaterialsImpl::Get");
    // clang-format on
    return *MItems[Index];
}

// Appends each material's built element in list order.
void TOtherMaterialsImpl::WriteMembers(XML::TElement& built) {
    for (auto& item : MItems)
        AppendCopy(built, item->GetImpl()->GetElement());
}

// Each constructor sets one of these two pointers. A study is told through OtherMaterialsChanged,
// and the other study materials part through its Changed.
void TOtherMaterialsImpl::Changed() {
    DropBuiltElement();
    if (MStudy != nullptr)
        MStudy->OtherMaterialsChanged();
    else if (MOtherStudyMaterials != nullptr)
        MOtherStudyMaterials->Changed();
}

// ---- TOtherStudyMaterialsImpl

TOtherStudyMaterialsImpl::TOtherStudyMaterialsImpl(APartOwner* owner) {
    CHECK_PART_OWNER(owner, "TOtherStudyMaterialsImpl::TOtherStudyMaterialsImpl");
    MOwner = owner;
    CreateSource(StudyMaterialsName);
    ReadMembers();
}

TOtherStudyMaterialsImpl::TOtherStudyMaterialsImpl(APartOwner* owner, XML::TElement* element) {
    const char* const function = "TOtherStudyMaterialsImpl::TOtherStudyMaterialsImpl";
    CHECK_PART_OWNER(owner, function);
    CHECK_PART_ELEMENT(element, StudyMaterialsName, function);
    MOwner = owner;
    AdoptSource(element);
    ReadMembers();
}

TOtherStudyMaterialsImpl::~TOtherStudyMaterialsImpl() = default;

// The static_cast picks the APartOwner constructor, so the list reports changes to this part. If
// no wrapped list is found, an empty list is made.
std::unique_ptr<Dravono::TOtherMaterials> TOtherStudyMaterialsImpl::ReadList(const char* wrapper) {
    std::unique_ptr<XML::TElement> element = DetachWrapped(Source(), wrapper, ListName);
    if (!element)
        return std::make_unique<Dravono::TOtherMaterials>(new TOtherMaterialsImpl(static_cast<APartOwner*>(this)));
    return std::make_unique<Dravono::TOtherMaterials>(
        new TOtherMaterialsImpl(static_cast<APartOwner*>(this), element.release()));
}

// The four lists are read in the same order, and under the same wrapper names, that WriteMembers
// uses.
void TOtherStudyMaterialsImpl::ReadMembers() {
    MRelatedMaterials = ReadList("RelatedMaterials");
    MRelatedStudies = ReadList("RelatedStudies");
    MRelatedPublications = ReadList("RelatedPublications");
    MReferences = ReadList("References");
}

bool TOtherStudyMaterialsImpl::MembersHaveContent() const {
    return MRelatedMaterials->HasContent() || MRelatedStudies->HasContent() || MRelatedPublications->HasContent() ||
           MReferences->HasContent();
}

void TOtherStudyMaterialsImpl::WriteMembers(XML::TElement& built) {
    AppendWrappedCopy(built, "RelatedMaterials", MRelatedMaterials->GetImpl()->GetElement());
    AppendWrappedCopy(built, "RelatedStudies", MRelatedStudies->GetImpl()->GetElement());
    AppendWrappedCopy(built, "RelatedPublications", MRelatedPublications->GetImpl()->GetElement());
    AppendWrappedCopy(built, "References", MReferences->GetImpl()->GetElement());
}

// MOwner is assigned in both constructors before any member is read.
void TOtherStudyMaterialsImpl::Changed() {
    DropBuiltElement();
    MOwner->Changed();
}

} // namespace DravonoImpl
