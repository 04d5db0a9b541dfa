#pragma once

#include "foundation/CopyProtected.h"

#include <memory>

namespace Dravono {
class TCategories;
}

namespace DravonoImpl {

class TDatasetImpl;

// Base of the implementations of the variable kinds that have categories
// (numeric and fixed string); the categories record it as their owner.
class TCategoryVarImpl : public TCopyProtected {
public:
    TCategoryVarImpl() = default;
    ~TCategoryVarImpl() override = default;

    // The categories of the variable changed.
    virtual void CategoriesChanged() = 0;
};

// The categories of Var as stored in the block CategoriesID of Dataset, or a
// new empty set when the ID is 0 or less.
std::unique_ptr<Dravono::TCategories> LoadVarCategories(const TDatasetImpl& Dataset, TCategoryVarImpl* Var,
                                                        int CategoriesID);

} // namespace DravonoImpl
