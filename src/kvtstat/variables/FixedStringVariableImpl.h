#pragma once

#include "kvtstat/variables/CategoryVariableImpl.h"
#include "kvtstat/variables/Missing.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace KVTstat {

class TDataBuffer;

// The bytes each value of the fixed string that Record defines takes.
int FixedStringBytes(const TDataBuffer& record);

// The part of a string variable whose values all take the same number of
// bytes: the length, three string missing values, the value labels and the
// case values. The length counts characters; each value takes a field of
// GetBytes bytes of UTF-8. A value is cut to the length, then to the field,
// never inside a character, and padded with zero bytes; it reads back up to
// its first zero byte. Values pass through a window of at most CaseBlockSize
// consecutive cases.
class TFixedStringVariableImpl : public ACategoryVariableImpl {
public:
    TFixedStringVariableImpl(TDatasetImpl* dataset, int index);
    // Writes a modified window back; a failure there is not reported.
    ~TFixedStringVariableImpl() override;

    void DocumentationChanged() override {}
    void ExtendedVarInfoChanged() override {}

    int GetLength() const { return MLength; }
    int GetBytes() const { return MBytes; }
    TStringMissing GetMissing(int index) const;
    void SetMissing(int index, const TStringMissing& missing);
    // As SetMissing, but the value keeps the blanks around it.
    void SetMissingAsIs(int index, const TStringMissing& missing);

    std::string GetValue(int index);
    void SetValue(int index, const std::string& value);
    void SetValues(int first, const std::vector<std::string>& values);

    void FlushCaseBlock() override;
    void ReleaseCaseBlock();

private:
    void LoadDefinition();
    // SetMissing, with the value trimmed or as it is.
    void StoreMissing(int index, const TStringMissing& missing, bool trim);
    void CheckMissingIndex(int index) const;
    void LoadCaseBlock(int index);
    int MissingLength() const;
    // Value cut to the length and to Bytes, never inside a character.
    std::string_view Fitted(std::string_view value, int bytes) const;

    int MLength = 8;
    int MBytes = 8;
    std::array<TStringMissing, 3> MMissing;
    int MBlockFirst = 0;
    int MBlockCount = 0;
    bool MBlockModified = false;
    std::unique_ptr<TDataBuffer> MCaseBlock;
};

} // namespace KVTstat
