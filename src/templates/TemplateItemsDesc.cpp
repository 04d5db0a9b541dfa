/*
 * Holds field descriptions and a catalogue of them keyed by field ID. TItemDesc keeps its values
 * in a private implementation that is copied field by field on copy and on assignment, so a copy
 * does not change with its source. TTemplateItemsDesc stores copies in a TDescMap and passes
 * InvalidOp to it, so refused adds and missing IDs raise ETemplatesError.
 */
#include "templates/TemplateItemsDesc.h"

#include "templates/TemplateCommon.h"

namespace Templates {

namespace {

// The error callback handed to TDescMap and used by the TItemDesc constructor; it always throws.
[[noreturn]] void InvalidOp(const std::string& message) {
    throw ETemplatesError(EXCEPTION_INFO("InvalidOp", message));
}

} // namespace

struct TItemDesc::TItemDescImpl {
    std::string ID;
    TUnicode Label;
    TUnicode Text;
    TUnicode DDINO;
    bool Recommended = false;
    bool DublinCore = false;
};

TItemDesc::TItemDesc(const std::string& ID) {
    // The check runs before MImpl is allocated, so a refused ID leaves no object behind.
    if (ID.empty())
        InvalidOp("Invalid ID. ID=''.");
    MImpl = std::make_unique<TItemDescImpl>();
    MImpl->ID = ID;
}

// Allocates a new implementation that holds a copy of each field.
TItemDesc::TItemDesc(const TItemDesc& other) : MImpl(std::make_unique<TItemDescImpl>(*other.MImpl)) {}

TItemDesc& TItemDesc::operator=(const TItemDesc& other) {
    // Copies into the existing implementation; the check skips copying an object onto itself.
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

TItemDesc::~TItemDesc() = default;

std::string TItemDesc::GetID() const { return MImpl->ID; }
// The label is stored as TUnicode but returned as the std::string that GetValue gives.
std::string TItemDesc::GetLabel() const { return MImpl->Label.GetValue(); }
TUnicode TItemDesc::GetText() const { return MImpl->Text; }
TUnicode TItemDesc::GetDDINO() const { return MImpl->DDINO; }
bool TItemDesc::GetRecommended() const { return MImpl->Recommended; }
bool TItemDesc::GetDublinCore() const { return MImpl->DublinCore; }

void TItemDesc::SetLabel(const TUnicode& label) { MImpl->Label = label; }
void TItemDesc::SetText(const TUnicode& text) { MImpl->Text = text; }
void TItemDesc::SetDDINO(const TUnicode& ddino) { MImpl->DDINO = ddino; }
void TItemDesc::SetRecommended(bool recommended) { MImpl->Recommended = recommended; }
void TItemDesc::SetDublinCore(bool dublinCore) { MImpl->DublinCore = dublinCore; }

struct TTemplateItemsDesc::TTemplateItemsDescImpl : public TCopyProtected {
    TemplateCommon::TDescMap<TItemDesc> Descs;
};

TTemplateItemsDesc::TTemplateItemsDesc() : MImpl(std::make_unique<TTemplateItemsDescImpl>()) {}

TTemplateItemsDesc::~TTemplateItemsDesc() = default;

// The map reports a duplicate ID through InvalidOp, which raises ETemplatesError.
void TTemplateItemsDesc::Add(const TItemDesc& desc) { MImpl->Descs.Add(desc, InvalidOp); }

int TTemplateItemsDesc::Count() const { return MImpl->Descs.Count(); }

bool TTemplateItemsDesc::Contains(const std::string& ID) const { return MImpl->Descs.Contains(ID); }

// Returns a copy, so changing it leaves the catalogue unchanged; a missing ID raises through
// InvalidOp.
TItemDesc TTemplateItemsDesc::Get(const std::string& ID) const { return MImpl->Descs.Get(ID, InvalidOp); }

} // namespace Templates
