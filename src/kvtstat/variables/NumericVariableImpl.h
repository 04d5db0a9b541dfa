#pragma once

#include "kvtstat/variables/CategoryVariableImpl.h"
#include "kvtstat/variables/Missing.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace KVTstat {

struct TStoredRun;
struct TStoredColumn;

// The numeric part of a stored variable: its definition (data type, base,
// measure, range, decimals, missing values, value labels) mirrored at once
// into the variable record, and its case values.
//
// Case values are stored in the smallest slot that holds the variable's range:
// UINT4, UINT8 and UINT16 keep the value minus the base, INT32 and FLOAT64
// the value itself; the largest code of each integer slot stands for the
// system-missing value. Single values pass through a window of at most
// CaseBlockSize consecutive cases held in memory; runs are read and written
// straight to the file through one buffer.
class TNumericVariableImpl : public ACategoryVariableImpl {
public:
    TNumericVariableImpl(TDatasetImpl* dataset, int index);
    // Writes a modified window back; a failure there is not reported.
    ~TNumericVariableImpl() override;

    void DocumentationChanged() override {}
    void ExtendedVarInfoChanged() override {}

    int GetDataType() const { return MDataType; }
    int GetBase() const { return MBase; }

    int GetMeasure() const { return MMeasure; }
    void SetMeasure(int measure);
    double GetMin() const { return MMin; }
    void SetMin(double min);
    double GetMax() const { return MMax; }
    void SetMax(double max);
    int GetDecimals() const { return MDecimals; }
    void SetDecimals(int decimals);
    bool GetImplicitDecimals() const { return MImplicitDecimals; }
    void SetImplicitDecimals(bool implicit);
    TMissing GetMissing(int index) const;
    void SetMissing(int index, const TMissing& missing);
    bool IsMissing(double value) const;

    double GetValue(int index);
    void SetValue(int index, double value);
    void GetValues(int first, int last, std::vector<double>& values);
    // The slots of cases First..Last as the file stores them.
    void GetStoredRun(int first, int last, TStoredRun& run);
    // Where the slots lie, after writing a modified window back.
    TStoredColumn GetStoredColumn();
    void SetValues(int first, const std::vector<double>& values);

    // Writes a modified window back; "Out of disk space." when the file refuses it.
    void FlushCaseBlock() override;
    // Writes a modified window back and drops it.
    void ReleaseCaseBlock();

private:
    void LoadDefinition();
    void CheckDecimals(int decimals) const;
    void CheckMissingIndex(int index) const;
    void WriteMissing(const std::array<TMissing, 3>& missing);
    std::string IndexText() const;

    // Case values.
    void LoadCaseBlock(int index);
    // The first byte of case Index in the case-data block, and the bytes of Count cases from there.
    std::int64_t ByteOffset(int index) const;
    std::int64_t ByteCount(int first, int count) const;
    // The stored code of a value; raises for a value the data type cannot hold.
    std::int64_t Encode(double value) const;
    double Decode(std::int64_t code) const;
    double ReadSlot(const TDataBuffer& buffer, int firstCase, int index) const;
    void WriteSlot(TDataBuffer& buffer, int firstCase, int index, std::int64_t code) const;
    // The codes of Values into Run (whose first case is Start) from case First on; UINT8 to INT32.
    void EncodeRun(TDataBuffer& run, int start, int first, const std::vector<double>& values) const;
    void CheckNumericType() const;
    void NotifyCaseData();

    int MDataType = 0;
    int MWidth = 0;
    std::int32_t MBase = 0;
    bool MFlag10 = false;
    int MMeasure = 0;
    double MMin = SysMissValue;
    double MMax = SysMissValue;
    int MDecimals = 0;
    bool MImplicitDecimals = false;
    std::array<TMissing, 3> MMissing;

    int MBlockFirst = 0;
    int MBlockCount = 0;
    bool MCaseDataModified = false;
    std::unique_ptr<TDataBuffer> MCaseBlock;
};

} // namespace KVTstat
