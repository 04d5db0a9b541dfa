/*
 * Builds new-variable descriptions of each kind, reads raw parts of a saved file and creates saved
 * datasets for the variable tests. StoredRecord and StoredCaseData read the file bytes directly,
 * not through the dataset. They find the record table through the block number held at header
 * offset 50, and each record's case-data block through the four bytes at record offset 6.
 * MakeDataset creates, fills and saves a dataset so a test can reopen it.
 */
#pragma once

#include "DatasetFixture.h"
#include "Expect.h"
#include "kvtstat/DatasetImpl.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/Variable.h"

#include <string>
#include <vector>

// Min and Max bound the values; the case-data test shows that this range also chooses the bytes
// per case, e.g. 0..3 takes half a byte.
inline KVTstat::TNewVarInfo IntVar(const std::string& name, int min, int max) {
    KVTstat::TNewVarInfo info(KVTstat::TNewVarInfo::IntegerNumeric, name);
    info.Min = min;
    info.Max = max;
    return info;
}
inline KVTstat::TNewVarInfo FloatVar(const std::string& name) {
    return {KVTstat::TNewVarInfo::FloatNumeric, name};
}
// Built from name and length alone; that constructor takes no kind argument.
inline KVTstat::TNewVarInfo FixedVar(const std::string& name, int length) {
    return {name, length};
}
inline KVTstat::TNewVarInfo DynamicVar(const std::string& name) {
    return {KVTstat::TNewVarInfo::DynamicString, name};
}
inline KVTstat::TNewVarInfo DateVar(const std::string& name) {
    return {KVTstat::TNewVarInfo::Date, name};
}

// The stored definition record of variable Index, as the file holds it.
inline std::string StoredRecord(const std::string& path, int index) {
    std::string file = TTempFolder::Read(path);
    // Records are 128 bytes each and follow one another, so index 3 reads bytes 384 to 511 of the
    // record block.
    return BlockBytes(file, HeaderI32(file, 50)).substr(static_cast<std::size_t>(index) * 128, 128);
}

// The bytes of the case-data block of variable Index.
inline std::string StoredCaseData(const std::string& path, int index) {
    std::string file = TTempFolder::Read(path);
    std::string record = BlockBytes(file, HeaderI32(file, 50)).substr(static_cast<std::size_t>(index) * 128, 128);
    return BlockBytes(file, static_cast<int>(GetLE(record, 6, 4)));
}

inline double RecordDouble(const std::string& record, int offset) {
    // Reads eight little-endian bytes at Offset and copies their bits into a double, reading the
    // stored value exactly as written.
    std::uint64_t bits = GetLE(record, offset, 8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

// A new dataset of type 1 with Cases cases and the given variables.
inline std::string MakeDataset(const TTempFolder& folder, const std::string& name, int cases,
                               const KVTstat::TNewVarInfoList& variables) {
    std::string path = folder.Path(name);
    KVTstat::TDataset dataset(path, 1);
    // AddCases is called only for a positive count.
    if (cases > 0) {
        EXPECT_TRUE(dataset.AddCases(cases, false));
    }
    EXPECT_TRUE(dataset.AddVariables(variables, true));
    EXPECT_TRUE(dataset.Save());
    return path;
}
