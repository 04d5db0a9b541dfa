#pragma once

#include "foundation/CopyProtected.h"

namespace DravonoImpl {

// Base of the implementations of the variable kinds that have categories
// (numeric and fixed string); the categories record it as their owner.
class TCategoryVarImpl : public TCopyProtected {
public:
    TCategoryVarImpl() = default;
    ~TCategoryVarImpl() override = default;

    // The categories of the variable changed.
    virtual void CategoriesChanged() = 0;
};

} // namespace DravonoImpl
