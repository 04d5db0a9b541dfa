/*
 * Keeps the catalogue that describes each resource-description field: a standard label, five
 * explanatory texts and three flags per field ID. TItemDesc holds one entry with value semantics:
 * copying and assigning duplicate its private data. TTemplateItemsDesc stores copies in a map
 * keyed by ID, and it raises ETemplatesError through InvalidOp when a map operation is refused.
 * LabelOf is the only lookup that never raises.
 */
#include "templates/resdesc/ResDescTemplateItemsDesc.h"

#include "templates/TemplateCommon.h"

namespace ResDescTemplates {

namespace {

// Raises ETemplatesError, so catalogue refusals share the exception type of the template classes.
[[noreturn]] void InvalidOp(const std::string& message) { throw ETemplatesError(EXCEPTION_INFO("InvalidOp", message)); }

} // namespace

struct TItemDesc::TItemDescImpl {
    // A std::string here, unlike the TUnicode ID of a tab item; it is set only at construction,
    // apart from assignment.
    std::string ID;
    TUnicode Label;
    TUnicode Definition;
    TUnicode Purpose;
    TUnicode Notes;
    TUnicode NotToBeConfusedWith;
    TUnicode Examples;
    // All three flags start false, so an entry reports false for any flag that is never set.
    bool Mandatory = false;
    bool Recommended = false;
    bool DublinCore = false;
};

TItemDesc::TItemDesc(const std::string& ID) {
    // An empty ID raises ETemplatesError here instead of only asserting, so bad catalogue data can
    // be reported to the user.
    if (ID.empty())
        InvalidOp("Invalid ID. ID=''.");
    MImpl = std::make_unique<TItemDescImpl>();
    MImpl->ID = ID;
}

TItemDesc::TItemDesc(const TItemDesc& other) : MImpl(std::make_unique<TItemDescImpl>(*other.MImpl)) {}

// Copies every value, including the ID, into the existing implementation; the self-check skips
// copying an object onto itself.
TItemDesc& TItemDesc::operator=(const TItemDesc& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

TItemDesc::~TItemDesc() = default;

void TItemDesc::SetLabel(const TUnicode& value) { MImpl->Label = value; }
void TItemDesc::SetDefinition(const TUnicode& value) { MImpl->Definition = value; }
void TItemDesc::SetPurpose(const TUnicode& value) { MImpl->Purpose = value; }
void TItemDesc::SetNotes(const TUnicode& value) { MImpl->Notes = value; }
void TItemDesc::SetNotToBeConfusedWith(const TUnicode& value) { MImpl->NotToBeConfusedWith = value; }
void TItemDesc::SetExamples(const TUnicode& value) { MImpl->Examples = value; }
void TItemDesc::SetMandatory(bool value) { MImpl->Mandatory = value; }
void TItemDesc::SetRecommended(bool value) { MImpl->Recommended = value; }
void TItemDesc::SetDublinCore(bool value) { MImpl->DublinCore = value; }

std::string TItemDesc::GetID() const { return MImpl->ID; }
TUnicode TItemDesc::GetLabel() const { return MImpl->Label; }
TUnicode TItemDesc::GetDefinition() const { return MImpl->Definition; }
TUnicode TItemDesc::GetPurpose() const { return MImpl->Purpose; }
TUnicode TItemDesc::GetNotes() const { return MImpl->Notes; }
TUnicode TItemDesc::GetNotToBeConfusedWith() const { return MImpl->NotToBeConfusedWith; }
TUnicode TItemDesc::GetExamples() const { return MImpl->Examples; }
bool TItemDesc::GetMandatory() const { return MImpl->Mandatory; }
bool TItemDesc::GetRecommended() const { return MImpl->Recommended; }
bool TItemDesc::GetDublinCore() const { return MImpl->DublinCore; }

struct TTemplateItemsDesc::TTemplateItemsDescImpl : public TCopyProtected {
    // Receives InvalidOp on Add and Get as the handler for refusals, such as a duplicate ID or a
    // missing one.
    TemplateCommon::TDescMap<TItemDesc> Descs;
};

TTemplateItemsDesc::TTemplateItemsDesc() : MImpl(std::make_unique<TTemplateItemsDescImpl>()) {}

TTemplateItemsDesc::~TTemplateItemsDesc() = default;

void TTemplateItemsDesc::Add(const TItemDesc& desc) { MImpl->Descs.Add(desc, InvalidOp); }

int TTemplateItemsDesc::Count() const { return MImpl->Descs.Count(); }

bool TTemplateItemsDesc::Contains(const std::string& ID) const { return MImpl->Descs.Contains(ID); }

// Returns a copy, so changing it leaves the stored entry unchanged.
TItemDesc TTemplateItemsDesc::Get(const std::string& ID) const { return MImpl->Descs.Get(ID, InvalidOp); }

// Find gives null for an unknown ID, so this returns NoLabelText rather than raising; an entry
// whose label is empty returns that empty label.
TUnicode TTemplateItemsDesc::LabelOf(const std::string& ID) const {
    const TItemDesc* desc = MImpl->Descs.Find(ID);
    return desc ? desc->GetLabel() : TUnicode(NoLabelText);
}

} // namespace ResDescTemplates
