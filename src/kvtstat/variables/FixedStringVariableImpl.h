#pragma once

#include "kvtstat/variables/CategoryVariableImpl.h"
#include "kvtstat/variables/Missing.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace KVTstat {

// The part of a string variable whose values all take the same number of
// bytes: the length, three string missing values, the value labels and the
// case values. A value is cut to the length and padded with zero bytes; it
// reads back up to its first zero byte. Values pass through a window of at
// most CaseBlockSize consecutive cases.
class TFixedStringVariableImpl : public ACategoryVariableImpl {
public:
    TFixedStringVariableImpl(TDatasetImpl* dataset, int index);
    // Writes a modified window back; a failure there is not reported.
    ~TFixedStringVariableImpl() override;

    void DocumentationChanged() override {}
    void ExtendedVarInfoChanged() override {}

    int GetLength() const { return MLength; }
    TStringMissing GetMissing(int index) const;
    void SetMissing(int index, const TStringMissing& missing);

    std::string GetValue(int index);
    void SetValue(int index, const std::string& value);
    void SetValues(int first, const std::vector<std::string>& values);

    void FlushCaseBlock() override;
    void ReleaseCaseBlock();

private:
    void LoadDefinition();
    void CheckMissingIndex(int index) const;
    void LoadCaseBlock(int index);
    int MissingLength() const;

    int MLength = 8;
    std::array<TStringMissing, 3> MMissing;
    int MBlockFirst = 0;
    int MBlockCount = 0;
    bool MBlockModified = false;
    std::unique_ptr<TDataBuffer> MCaseBlock;
};

} // namespace KVTstat
