#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"

#include <cstdint>
#include <set>

namespace DravonoImpl {
class TVariableImpl;
}

namespace Dravono {

class TDataset;
class TStatisticsOptions;
class TVariableDocumentation;

// A variable of a dataset, created by the dataset on first access and owned
// by it. The four kinds derive from it; this base owns the part they share.
// The label, documentation and extended information are read from their
// blocks on first use.
class TVariable : public TCopyProtected {
public:
    enum TType { NUMERIC = 0, FIXED_STRING = 1, DYNAMIC_STRING = 2, DATE = 3 };
    enum TMeasure { UNDEFINED = 0, NOMINAL = 1, ORDINAL = 2, SCALE = 3 };

    // Takes the common implementation.
    explicit TVariable(DravonoImpl::TVariableImpl* Impl);
    ~TVariable() override;

    // NOMINAL; numeric variables answer the level of their record.
    virtual TMeasure GetMeasure() const;

    int GetID() const;
    TType GetType() const;
    TUnicode GetName() const;
    TUnicode GetLabel() const;
    const TVariableDocumentation& GetDocumentation() const;
    TVariableDocumentation& GetDocumentation();
    // False when the variable stores no documentation and none was read or
    // set: its documentation is then empty, and this answer loads nothing.
    bool HasStoredDocumentation() const;
    // The variable weights others, or is one of its dataset's weight variables.
    bool IsUsedAsWeight() const;
    // The IDs of the variables that weight this one, ascending.
    std::set<int> GetWeighting() const;
    // The source data layout; 2147483647 means not set.
    int GetRecord() const;
    int GetStartPos() const;
    int GetWidth() const;
    std::uint8_t GetByte159() const;
    int GetValueColWidth() const;
    int GetLabelColWidth() const;
    bool IsTemporal() const;
    const TStatisticsOptions& GetStatisticsOptions() const;
    TStatisticsOptions& GetStatisticsOptions();
    // The position of the variable in its dataset.
    int GetIndex() const;
    TDataset& GetDataset() const;

    DravonoImpl::TVariableImpl& GetVarImpl() const { return *MVarImpl; }

private:
    DravonoImpl::TVariableImpl* MVarImpl;
};

} // namespace Dravono
