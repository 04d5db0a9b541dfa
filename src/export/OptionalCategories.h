#pragma once

#include "kvtstat/variables/Categories.h"

#include <memory>

namespace KVTstatExport {

// The value labels of a conversion description, held only once there are any:
// most variables of a wide dataset have none, and empty categories still cost
// a few hundred bytes each. Reads as the categories themselves: without
// labels, as one shared empty set.
class TOptionalCategories {
public:
    TOptionalCategories() = default;
    TOptionalCategories(const TOptionalCategories& other);
    TOptionalCategories(TOptionalCategories&&) noexcept = default;
    TOptionalCategories& operator=(const TOptionalCategories& other);
    TOptionalCategories& operator=(TOptionalCategories&&) noexcept = default;
    // Holds a copy of categories that have labels, else none.
    TOptionalCategories& operator=(const KVTstat::TCategories& categories);
    ~TOptionalCategories();

    int Count() const { return MCategories ? MCategories->Count() : 0; }
    void Add(const KVTstat::TCategory& category);
    // Index below Count().
    KVTstat::TCategory& Get(int index) { return MCategories->Get(index); }
    const KVTstat::TCategories& All() const;
    operator const KVTstat::TCategories&() const { return All(); }

private:
    std::unique_ptr<KVTstat::TCategories> MCategories;
};

} // namespace KVTstatExport
