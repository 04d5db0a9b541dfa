#pragma once

#include "kvtstat/Date.h"
#include "kvtstat/variables/VariableImpl.h"

#include <memory>

namespace KVTstat {

// The part of a date variable: a minimum and a maximum date and the case
// values, four bytes each (day, month, year), read and written through a
// window of at most CaseBlockSize consecutive cases.
class TDateVariableImpl : public AVariableImpl {
public:
    // Raises "Min<Max." when the stored minimum is later than the stored maximum.
    TDateVariableImpl(TDatasetImpl* dataset, int index);
    // Writes a modified window back; a failure there is not reported.
    ~TDateVariableImpl() override;

    void CategoriesChanged() override {}
    void DocumentationChanged() override {}
    void ExtendedVarInfoChanged() override {}

    const TDate& GetMin() const { return MMin; }
    const TDate& GetMax() const { return MMax; }
    void SetMin(const TDate& date);
    void SetMax(const TDate& date);

    TDate GetValue(int index);
    void SetValue(int index, const TDate& date);

    void FlushCaseBlock();
    void ReleaseCaseBlock();

private:
    void LoadCaseBlock(int index);

    TDate MMin;
    TDate MMax;
    int MBlockFirst = 0;
    int MBlockCount = 0;
    bool MBlockModified = false;
    std::unique_ptr<TDataBuffer> MCaseBlock;
};

} // namespace KVTstat
