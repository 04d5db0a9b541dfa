#pragma once

#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/VariableImpl.h"

#include <memory>

namespace KVTstat {

// The base of the variable parts that own value labels (numeric and fixed
// string): the labels are read from their block on first use and take part
// in the dataset's two save phases.
class ACategoryVariableImpl : public AVariableImpl {
public:
    ACategoryVariableImpl(TDatasetImpl* dataset, int index) : AVariableImpl(dataset, index) {}
    ~ACategoryVariableImpl() override;

    void CategoriesChanged() override;

    // The value labels, loaded from their block on first use.
    TCategories& GetCategories();
    // On a read-only dataset, drops the value labels read from their block.
    void ReleaseCategories();

    // The save phases of the value labels; the second also writes the window back.
    bool PrepareCategories();
    bool SaveCategories();
    // The bytes PrepareCategories would reserve, packed now into a copy of
    // the block appended to Blocks; nothing when the labels did not change.
    void PackCategories(std::vector<TVariableBlock>& blocks);

    // Writes a modified window of case values back.
    virtual void FlushCaseBlock() = 0;

protected:
    TVariableBlock MCategoriesBlock{Format::RecCategories};
    std::unique_ptr<TCategories> MCategories;
};

} // namespace KVTstat
