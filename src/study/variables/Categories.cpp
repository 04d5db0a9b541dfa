/*
 * Thin handles over the category implementations, each query forwarding unchanged to the
 * implementation object the handle owns. A category copies its implementation whole, so copies
 * share nothing. The category list passes its implementation a pointer back to itself when built,
 * and releases that implementation before its own other members are destroyed.
 */
#include "study/variables/Categories.h"

#include "study/variables/CategoriesImpl.h"

namespace Dravono {

// ---- category ----

TCategory::TCategory(DravonoImpl::TCategoryImpl* Impl) : MImpl(Impl) {}
// Builds a fresh implementation from a copy of the source's, so the source must hold one.
TCategory::TCategory(const TCategory& Other) : MImpl(new DravonoImpl::TCategoryImpl(*Other.MImpl)) {}
TCategory::~TCategory() = default;

// Each getter returns the implementation's answer with no checks of its own.
std::string TCategory::GetValue() const { return MImpl->GetValue(); }
bool TCategory::IsNumeric() const { return MImpl->IsNumeric(); }
double TCategory::GetNumericValue() const { return MImpl->GetNumericValue(); }
TUnicode TCategory::GetLabel() const { return MImpl->GetLabel(); }
TUnicode TCategory::GetText() const { return MImpl->GetText(); }
std::string TCategory::GetParent() const { return MImpl->GetParent(); }
bool TCategory::GetFlag() const { return MImpl->GetFlag(); }

// ---- categories ----

TCategories::TCategories(DravonoImpl::TCategoriesImpl* Impl) : MImpl(Impl) { MImpl->SetHandle(this); }

// The implementation goes first, then the event list.
TCategories::~TCategories() { MImpl.reset(); }

// The list adds no bounds or presence checks; an index or value outside the stored categories goes
// straight to the implementation.
int TCategories::Count() const { return MImpl->Count(); }
bool TCategories::Contains(const std::string& Value) const { return MImpl->Contains(Value); }
bool TCategories::Contains(double Value) const { return MImpl->Contains(Value); }
const TCategory& TCategories::Get(int Index) const { return MImpl->Get(Index); }
const TCategory& TCategories::Get(const std::string& Value) const { return MImpl->Get(Value); }
const TCategory& TCategories::Get(double Value) const { return MImpl->Get(Value); }
bool TCategories::HasHierarchy() const { return MImpl->HasHierarchy(); }
int TCategories::ChildCount(const std::string& Value) const { return MImpl->ChildCount(Value); }
const TCategory& TCategories::GetChild(const std::string& Value, int Index) const {
    return MImpl->GetChild(Value, Index);
}
int TCategories::GetLevel(const std::string& Value) const { return MImpl->GetLevel(Value); }
const TCategoryLevelDescriptions& TCategories::GetLevelDescriptions() const { return MImpl->GetLevelDescriptions(); }

} // namespace Dravono
