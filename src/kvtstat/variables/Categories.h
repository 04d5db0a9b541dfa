#pragma once

#include "foundation/Events.h"
#include "kvtstat/variables/Category.h"
#include "kvtstat/variables/GeoMap.h"

#include <memory>
#include <string>

namespace KVTstat {

class TCategoriesImpl;

// The value labels of a variable: categories in a defined order, found by
// their value text, arranged in a hierarchy through their Parent values (no
// cycles), with the descriptions of the hierarchy's levels. Every change is
// reported to the owning variable and to the OnChanged listeners.
class TCategories {
public:
    class AOnChangedEvent : public Events::AEvent {
    public:
        virtual void CategoriesChanged(TCategories* categories) = 0;
    };
    class TOnChangedEventMultiHandler : public Events::TEventMultiHandler<AOnChangedEvent> {
    public:
        void Fire(TCategories* categories) const {
            ForEachEnabled([&](AOnChangedEvent* event) { event->CategoriesChanged(categories); });
        }
    };

    explicit TCategories(TCategoriesImpl* impl);
    TCategories();
    TCategories(const TCategories& other);
    TCategories& operator=(const TCategories& other);
    ~TCategories();

    // A present value is replaced: the old category leaves the order, its
    // children become top-level, and the new one comes last.
    void Add(const TCategory& category);
    // Replaces the category stored under Value; returns its new index.
    int Replace(const std::string& value, const TCategory& category);
    int Count() const;
    bool Contains(double value) const;
    bool Contains(const std::string& value) const;
    // The stored category; change it only through Replace.
    TCategory& Get(int index);
    TCategory& Get(double value);
    TCategory& Get(const std::string& value);
    TCategoryLevelDescriptions& GetLevelDescriptions();

    TCategoriesImpl& GetImpl() const { return *MImpl; }

    TOnChangedEventMultiHandler OnChanged;

private:
    std::unique_ptr<TCategoriesImpl> MImpl;
};

} // namespace KVTstat
