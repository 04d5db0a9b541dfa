#pragma once

#include "kvtstat/variables/VariableImpl.h"

#include <memory>
#include <string>
#include <vector>

namespace KVTstat {

// The part of a string variable whose values may have any length. Each
// non-empty value lives in a block of its own; the variable's case-data block
// holds one 32-bit block ID per case (below 1: the empty text). Values pass
// through a window of consecutive cases that holds their texts: at most
// CaseBlockSize cases when it was loaded to read, WriteCaseBlockSize when it
// was loaded to write. Changed values reach the file through a block update,
// because their blocks are allocated, resized or freed.
class TDynamicStringVariableImpl : public AVariableImpl {
public:
    TDynamicStringVariableImpl(TDatasetImpl* dataset, int index);
    // Writes a modified window back, with a block update of its own when
    // needed; a failure there is not reported.
    ~TDynamicStringVariableImpl() override;

    void CategoriesChanged() override {}
    void DocumentationChanged() override {}
    void ExtendedVarInfoChanged() override {}

    std::string GetValue(int index);
    void SetValue(int index, const std::string& value);
    void SetValues(int first, const std::vector<std::string>& values);

    // The two save phases of the window's changed values, inside the
    // dataset's update; the first is false when the file cannot grow.
    bool PrepareBlocks();
    bool SaveBlocks();
    // Writes a modified window back through an update of its own unless one
    // is open; false when the file cannot grow.
    bool FlushCaseBlock();
    // Writes the window back and drops it; false (keeping it) when the write failed.
    bool ReleaseCaseBlock();
    // The window holds values that are not in the file yet.
    bool HasPendingValues() const { return MCaseBlock && MBlockModified; }

private:
    void LoadCaseBlock(int index, bool forReading);
    void LoadValues();
    bool InWindow(int index) const { return MCaseBlock && index >= MBlockFirst && index < MBlockFirst + MBlockCount; }

    int MBlockFirst = 0;
    int MBlockCount = 0;
    bool MBlockModified = false;
    std::vector<std::string> MValues;
    std::vector<char> MChanged;
    std::unique_ptr<TDataBuffer> MCaseBlock;
    std::unique_ptr<TDataBuffer> MNewDataBuffer;
};

} // namespace KVTstat
