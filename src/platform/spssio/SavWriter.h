#pragma once

#include "platform/spssio/SavVariable.h"
#include "platform/spssio/SegmentNames.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace spssio {

// Writes a system file into a descriptor: the header and the dictionary
// records, then one row per case, bytecode-compressed or not, through a
// buffer of 1 MB. Records, padding and compression choices are those of
// libreadstat's writer, through which these files were written before, so
// that a dataset gives the same bytes as ever. A failed write is kept: every
// later call answers SPSS_FILE_WRITE_ERROR and Error() names its errno.
class TSavWriter {
public:
    TSavWriter(int fd, bool compressed);
    TSavWriter(const TSavWriter&) = delete;
    TSavWriter& operator=(const TSavWriter&) = delete;
    ~TSavWriter();

    // Writes the header and the dictionary of a file of Cases rows.
    int Begin(const std::vector<TSavVariable>& variables, const std::string& fileLabel, std::int64_t cases);
    // Writes the next row: Numbers[i] for a numeric variable i (-DBL_MAX is
    // system-missing), and Strings in order for the string variables (each
    // no longer than its width).
    int WriteRow(const std::vector<double>& numbers, const std::vector<std::string>& strings);
    // Writes out what is buffered.
    int Finish();
    // The errno of the failed write; 0 when none failed.
    int Error() const { return MError; }

private:
    // The dictionary records, in the order they stand in the file.
    void EmitHeader(std::size_t rowLength, std::int64_t cases, const std::string& fileLabel);
    void EmitVariableRecords(const std::vector<TSavVariable>& variables, const std::vector<TRecordName>& names);
    void EmitValueLabelRecords(const std::vector<TSavVariable>& variables);
    void EmitIntegerInfoRecord();
    void EmitFloatingPointInfoRecord();
    void EmitVariableDisplayRecord(const std::vector<TSavVariable>& variables);
    void EmitLongVariableNamesRecord(const std::vector<TSavVariable>& variables,
                                     const std::vector<std::string>& shortNames);
    void EmitVeryLongStringRecord(const std::vector<TSavVariable>& variables,
                                  const std::vector<std::string>& shortNames);
    void EmitLongStringValueLabelsRecord(const std::vector<TSavVariable>& variables);
    void EmitLongStringMissingValuesRecord(const std::vector<TSavVariable>& variables);
    void EmitNumberOfCasesRecord(std::int64_t cases);
    void EmitTerminationRecord();

    void WriteCompressedRow(const std::vector<double>& numbers, const std::vector<std::string>& strings);
    void WriteUncompressedRow(const std::vector<double>& numbers, const std::vector<std::string>& strings);
    // Lays a string value out as its variable's row bytes into MScratch.
    const char* StringBytes(const std::string& value, std::uint32_t width);

    // Room for Bytes more bytes at the end of the buffer.
    char* Reserve(std::size_t bytes);
    void Put(const void* data, std::size_t bytes);
    void PutInt32(std::int32_t value) { Put(&value, sizeof value); }
    void PutRepeated(char byte, std::size_t count);
    // The bytes of Text, cut or padded with Pad to Length.
    void PutPadded(const std::string& text, std::size_t length, char pad);
    void Flush();
    int Status() const;

    int MFd;
    bool MCompressed;
    int MError = 0;
    std::unique_ptr<char[]> MBuffer;
    std::size_t MUsed = 0;
    std::size_t MCapacity = 0;
    // The row as runs of numbers, each followed by a string of StringWidth
    // bytes (0: none): all the rows need of the dictionary, a few bytes for
    // a wide dictionary of numbers.
    struct TRun {
        std::uint32_t Numbers;
        std::uint32_t StringWidth;
    };
    std::vector<TRun> MRuns;
    std::size_t MRowLength = 0; // bytes of an uncompressed row
    std::int64_t MCases = 0;
    std::int64_t MRow = 0; // rows written
    std::vector<char> MScratch;
};

} // namespace spssio
