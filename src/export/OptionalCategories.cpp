/*
 * Keeps value labels on the heap only while there is at least one. Assigning an empty set frees
 * the holder, and Add creates it on first use. All hands out a shared empty set when nothing is
 * held.
 */
#include "export/OptionalCategories.h"

namespace KVTstatExport {

TOptionalCategories::TOptionalCategories(const TOptionalCategories& other) { *this = other; }

TOptionalCategories& TOptionalCategories::operator=(const TOptionalCategories& other) {
    // Routes through the assignment from categories, so copying an empty holder frees this one
    // too.
    if (this != &other)
        *this = other.All();
    return *this;
}

TOptionalCategories& TOptionalCategories::operator=(const KVTstat::TCategories& categories) {
    if (categories.Count() == 0)
        MCategories.reset();
    else if (!MCategories)
        MCategories = std::make_unique<KVTstat::TCategories>(categories);
    else
        *MCategories = categories;
    return *this;
}

TOptionalCategories::~TOptionalCategories() = default;

void TOptionalCategories::Add(const KVTstat::TCategory& category) {
    if (!MCategories)
        MCategories = std::make_unique<KVTstat::TCategories>();
    MCategories->Add(category);
}

const KVTstat::TCategories& TOptionalCategories::All() const {
    if (MCategories)
        return *MCategories;
    // Only ever read: a copy of it is a new set of its own.
    static const KVTstat::TCategories none;
    return none;
}

} // namespace KVTstatExport
