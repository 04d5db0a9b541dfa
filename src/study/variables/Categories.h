#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Events.h"
#include "foundation/Unicode.h"

#include <memory>
#include <string>

namespace DravonoImpl {
class TCategoryImpl;
class TCategoriesImpl;
} // namespace DravonoImpl

namespace Dravono {

class TCategoryLevelDescriptions;

// One category (value label) of a numeric or fixed-string variable: its value
// exactly as stored, its label and longer text, and the value of its parent
// (empty for a root). A value type; a copy is independent of its source.
class TCategory {
public:
    explicit TCategory(DravonoImpl::TCategoryImpl* Impl);
    TCategory(const TCategory& Other);
    TCategory& operator=(const TCategory&) = delete;
    ~TCategory();

    std::string GetValue() const;
    // The whole value reads as a number.
    bool IsNumeric() const;
    // Requires IsNumeric.
    double GetNumericValue() const;
    TUnicode GetLabel() const;
    TUnicode GetText() const;
    std::string GetParent() const;
    bool GetFlag() const;

    DravonoImpl::TCategoryImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TCategoryImpl> MImpl;
};

// The categories of a variable, in stored order, with their hierarchy and the
// descriptions of its levels. Fixed once loaded: nothing adds, changes or
// removes a category, so OnChanged is never fired.
class TCategories : public TCopyProtected {
public:
    class AOnChangedEvent : public Events::AEvent {
    public:
        virtual void OnCategoriesChanged(TCategories& Categories) = 0;
    };
    class TOnChangedEventMultiHandler : public Events::TEventMultiHandler<AOnChangedEvent> {};

    explicit TCategories(DravonoImpl::TCategoriesImpl* Impl);
    ~TCategories() override;

    int Count() const;
    bool Contains(const std::string& Value) const;
    // False for the system-missing value; otherwise looks the number up by its
    // text (1.0 as "1", 2.5 as "2.5").
    bool Contains(double Value) const;
    // Index 0 to Count()-1.
    const TCategory& Get(int Index) const;
    // Require Contains.
    const TCategory& Get(const std::string& Value) const;
    const TCategory& Get(double Value) const;
    // At least one category has a parent.
    bool HasHierarchy() const;
    int ChildCount(const std::string& Value) const;
    const TCategory& GetChild(const std::string& Value, int Index) const;
    // 1 for a root, 2 for its children, and so on.
    int GetLevel(const std::string& Value) const;
    const TCategoryLevelDescriptions& GetLevelDescriptions() const;

    DravonoImpl::TCategoriesImpl* GetImpl() const { return MImpl.get(); }

    TOnChangedEventMultiHandler OnChanged;

private:
    std::unique_ptr<DravonoImpl::TCategoriesImpl> MImpl;
};

} // namespace Dravono
