/*
 * Reads and writes a study's other materials as a tree with three levels: single materials, lists
 * of materials, and the four role lists of a study description. Each level takes over its XML
 * element when it is read and moves what it recognises into typed members. On GetElement it builds
 * a new element once and caches it. Any setter or Add drops that cached element and calls Changed
 * upward, from material to list and then to the study materials, study description or dataset, so
 * the next GetElement rebuilds each level on that path.
 */
#include "kvtstat/docs/OtherMaterials.h"

#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/docs/OtherMaterialsImpl.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/XmlFields.h"

namespace KVTstat {

namespace {

constexpr char MaterialName[] = "OtherMaterial";
constexpr char ListName[] = "OtherMaterials";
constexpr char StudyMaterialsName[] = "OtherStudyMaterials";
// Indexed by TOtherStudyMaterialsImpl::TList, so the order must match the enum: entry 0 names the
// wrapper of RelatedMaterials, entry 3 the wrapper of References.
constexpr const char* WrapperNames[] = {"RelatedMaterials", "RelatedStudies", "RelatedPublications", "References"};
// Ties the wrapper count to ListCount, so adding a list to the enum without naming its wrapper
// fails to compile.
static_assert(sizeof(WrapperNames) / sizeof(WrapperNames[0]) == TOtherStudyMaterialsImpl::ListCount);

} // namespace

// ---------------------------------------------------------------- other material

TOtherMaterialImpl::TOtherMaterialImpl() {
    MElements.CreateSource(MaterialName);
}

// MOwner is not copied and keeps its default of null, so the copy reports to nobody until a list
// calls SetOwner on it.
TOtherMaterialImpl::TOtherMaterialImpl(const TOtherMaterialImpl& other)
    : MURI(other.MURI), MTitle(other.MTitle), MDescription(other.MDescription), MNotes(other.MNotes) {
    MElements.CopySource(other.MElements.Source());
}

TOtherMaterialImpl::TOtherMaterialImpl(TOtherMaterialsImpl* owner, XML::TElement* element) {
    // Rejects a null owner or element, or one with the wrong name, by raising EOtherMaterialError
    // through InvalidOp.
    CheckPartElement(InvalidOp, owner, element, MaterialName, "Element==NULL");
    MOwner = owner;
    // Initialize only reads values into fields and calls no Changed, so setting the owner first
    // raises no change while reading.
    MElements.TakeSource(element, [this] { Initialize(); });
}

TOtherMaterialImpl::~TOtherMaterialImpl() = default;

void TOtherMaterialImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EOtherMaterialError, "TOtherMaterialImpl::InvalidOp", message);
}

void TOtherMaterialImpl::Initialize() {
    XML::TElement& source = MElements.Source();
    MURI = ReadAttribute(source, "URI");
    MTitle = ReadAttribute(source, "Title");
    MDescription = ReadElementText(source, "Desc");
    MNotes = ReadElementText(source, "Notes");
}

// StoreIfDiffers reports whether the value changed. Setting a field to its current value keeps the
// cached element and notifies nobody.
void TOtherMaterialImpl::Set(TUnicode& field, const TUnicode& value) {
    if (StoreIfDiffers(field, value))
        Changed();
}

void TOtherMaterialImpl::BuildElement() {
    // A cached element is returned as it is until Changed drops it.
    if (MElements.Built())
        return;
    // A material is built even when all four values are empty, so GetElement never returns null
    // for it and the list can dereference the result without a check.
    XML::TElement& built = MElements.StartBuild();
    InsertAttribute(built, "URI", MURI);
    InsertAttribute(built, "Title", MTitle);
    InsertElementText(MDescription, built, "Desc");
    InsertElementText(MNotes, built, "Notes");
}

XML::TElement* TOtherMaterialImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TOtherMaterialImpl::Changed() {
    // The cached element is dropped before the owner is told, so a rebuild triggered by the owner
    // sees the new values.
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TOtherMaterial::TOtherMaterial() : MImpl(new TOtherMaterialImpl()) {}

// A deep copy through the Impl copy constructor, so changing the copy never touches the original
// or any list that holds the original.
TOtherMaterial::TOtherMaterial(const TOtherMaterial& other) : MImpl(new TOtherMaterialImpl(*other.MImpl)) {}

TOtherMaterial::TOtherMaterial(TOtherMaterialImpl* impl) : MImpl(impl) {}

TOtherMaterial::~TOtherMaterial() {
    delete MImpl;
}

void TOtherMaterial::SetURI(const TUnicode& uri) {
    MImpl->SetURI(uri);
}

void TOtherMaterial::SetTitle(const TUnicode& title) {
    MImpl->SetTitle(title);
}

void TOtherMaterial::SetDescription(const TUnicode& description) {
    MImpl->SetDescription(description);
}

void TOtherMaterial::SetNotes(const TUnicode& notes) {
    MImpl->SetNotes(notes);
}

// ---------------------------------------------------------------- other materials

TOtherMaterialsImpl::TOtherMaterialsImpl(TDatasetImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MDatasetOwner = owner;
    MElements.CreateSource(ListName);
}

TOtherMaterialsImpl::TOtherMaterialsImpl(TOtherStudyMaterialsImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MStudyMaterialsOwner = owner;
    MElements.CreateSource(ListName);
}

TOtherMaterialsImpl::TOtherMaterialsImpl(TDatasetImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ListName, "Element==NULL");
    MDatasetOwner = owner;
    MElements.TakeSource(element, [this] { Initialize(); });
}

TOtherMaterialsImpl::TOtherMaterialsImpl(TOtherStudyMaterialsImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, ListName, "Element==NULL");
    MStudyMaterialsOwner = owner;
    MElements.TakeSource(element, [this] { Initialize(); });
}

TOtherMaterialsImpl::~TOtherMaterialsImpl() = default;

void TOtherMaterialsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EOtherMaterialError, "TOtherMaterialsImpl::InvalidOp", message);
}

void TOtherMaterialsImpl::Initialize() {
    // Every "OtherMaterial" child becomes an item, in document order; children
    // of other names stay in the remainder.
    XML::TElement& source = MElements.Source();
    std::vector<std::unique_ptr<XML::TElement>> found;
    // Runs backwards so that extracting child i leaves the indices of the children before it
    // unchanged. With children A (OtherMaterial), B (other name), C (OtherMaterial), i=2 takes C
    // and i=0 takes A, giving found = [C, A].
    for (unsigned i = source.GetElementCount(); i-- > 0;)
        if (source.GetElement(i)->GetName() == MaterialName)
            found.emplace_back(source.ExtractElement(i));
    MItems.reserve(found.size());
    // Walking found in reverse restores document order: [C, A] becomes items A, C.
    for (auto element = found.rbegin(); element != found.rend(); ++element) {
        // The material takes the element over only on success. The release comes after
        // construction, so if the constructor throws, found still owns and frees the element.
        auto impl = std::make_unique<TOtherMaterialImpl>(this, element->get());
        (void)element->release();
        // The same pattern: impl is released only once the handle exists. The handle's destructor
        // then deletes it.
        MItems.push_back(std::make_unique<TOtherMaterial>(impl.get()));
        (void)impl.release();
    }
}

void TOtherMaterialsImpl::Add(const TOtherMaterial& material) {
    // Stores a deep copy. Later edits to the caller's material do not reach the list, while edits
    // through the stored copy report to this list once SetOwner has run.
    auto copy = std::make_unique<TOtherMaterial>(material);
    copy->MImpl->SetOwner(this);
    MItems.push_back(std::move(copy));
    Changed();
}

bool TOtherMaterialsImpl::HasContent() const {
    return MElements.RemainderHasContent() || !MItems.empty();
}

void TOtherMaterialsImpl::BuildElement() {
    // An empty list builds nothing and GetElement returns null, so owners can leave the element
    // out.
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    for (auto& item : MItems)
        AppendCopy(built, *TPartAccess::Impl(*item).GetElement());
}

XML::TElement* TOtherMaterialsImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

// Only one of the two owners is set, depending on the constructor used. The other stays null and
// is skipped.
void TOtherMaterialsImpl::Changed() {
    MElements.DropBuilt();
    if (MDatasetOwner)
        MDatasetOwner->OtherMaterialsChanged();
    if (MStudyMaterialsOwner)
        MStudyMaterialsOwner->Changed();
}

TOtherMaterials::TOtherMaterials(TOtherMaterialsImpl* impl) : MImpl(impl) {}

TOtherMaterials::~TOtherMaterials() {
    delete MImpl;
}

void TOtherMaterials::Add(const TOtherMaterial& material) {
    MImpl->Add(material);
}

bool TOtherMaterials::HasContent() const {
    return MImpl->HasContent();
}

// ---------------------------------------------------------------- other study materials

TOtherStudyMaterialsImpl::TOtherStudyMaterialsImpl(TStudyDescriptionImpl* owner) {
    CheckPartOwner(InvalidOp, owner);
    MOwner = owner;
    MElements.CreateSource(StudyMaterialsName);
    // A new description starts with four empty lists, each reporting to this object.
    for (auto& list : MLists)
        list = MakePart<TOtherMaterials, TOtherMaterialsImpl>(this, nullptr);
}

TOtherStudyMaterialsImpl::TOtherStudyMaterialsImpl(TStudyDescriptionImpl* owner, XML::TElement* element) {
    CheckPartElement(InvalidOp, owner, element, StudyMaterialsName, "Element==NULL");
    MOwner = owner;
    MElements.TakeSource(element, [this] { Initialize(); });
}

TOtherStudyMaterialsImpl::~TOtherStudyMaterialsImpl() = default;

void TOtherStudyMaterialsImpl::InvalidOp(const std::string& message) {
    KVTSTAT_RAISE(EStudyDescriptionError, "TOtherStudyMaterialsImpl::InvalidOp", message);
}

void TOtherStudyMaterialsImpl::Initialize() {
    // Of each wrapper only its first "OtherMaterials" child is kept.
    XML::TElement& source = MElements.Source();
    for (int list = 0; list < ListCount; ++list) {
        // The extracted wrapper is not kept. BuildElement writes a new wrapper, named from
        // WrapperNames, for each list that has content. A missing wrapper or missing list gives an
        // empty list.
        auto wrapper = ExtractChild(source, WrapperNames[list]);
        MLists[list] =
            MakePart<TOtherMaterials, TOtherMaterialsImpl>(this, wrapper ? ExtractChild(*wrapper, ListName) : nullptr);
    }
}

bool TOtherStudyMaterialsImpl::HasContent() const {
    // Children that Initialize did not extract count as content, so an element holding only
    // unknown children is still written.
    if (MElements.RemainderHasContent())
        return true;
    for (const auto& list : MLists)
        if (list->HasContent())
            return true;
    return false;
}

void TOtherStudyMaterialsImpl::BuildElement() {
    if (MElements.Built() || !HasContent())
        return;
    XML::TElement& built = MElements.StartBuild();
    // Lists without content get no wrapper. If only References has items, the built element holds
    // just a References wrapper around its OtherMaterials list.
    for (int list = 0; list < ListCount; ++list)
        if (MLists[list]->HasContent())
            AppendPart(*built.AddElement(TName(WrapperNames[list])), *MLists[list]);
}

XML::TElement* TOtherStudyMaterialsImpl::GetElement() {
    BuildElement();
    return MElements.Built();
}

void TOtherStudyMaterialsImpl::Changed() {
    MElements.DropBuilt();
    if (MOwner)
        MOwner->Changed();
}

TOtherStudyMaterials::TOtherStudyMaterials(TOtherStudyMaterialsImpl* impl) : MImpl(impl) {}

TOtherStudyMaterials::~TOtherStudyMaterials() {
    delete MImpl;
}

TOtherMaterials& TOtherStudyMaterials::GetRelatedMaterials() {
    return MImpl->GetList(TOtherStudyMaterialsImpl::RelatedMaterials);
}

TOtherMaterials& TOtherStudyMaterials::GetRelatedStudies() {
    return MImpl->GetList(TOtherStudyMaterialsImpl::RelatedStudies);
}

TOtherMaterials& TOtherStudyMaterials::GetRelatedPublications() {
    return MImpl->GetList(TOtherStudyMaterialsImpl::RelatedPublications);
}

TOtherMaterials& TOtherStudyMaterials::GetReferences() {
    return MImpl->GetList(TOtherStudyMaterialsImpl::References);
}

bool TOtherStudyMaterials::HasContent() const {
    return MImpl->HasContent();
}

} // namespace KVTstat
