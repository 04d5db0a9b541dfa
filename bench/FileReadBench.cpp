// Reading 1,000,000 consecutive 8-byte values: through TFile and TDataBuffer in one
// region read, against a plain pread of the same bytes into a buffer.
#include "BenchFile.h"
#include "foundation/DataBuffer.h"
#include "foundation/File.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

constexpr int32_t Values = 1000000;
// The file holds 8,000,000 bytes; both benchmarks read this whole length from offset 0, so it must
// stay within int32_t.
constexpr int32_t Bytes = Values * 8;

const std::string& DataFile() {
    static const TBenchFile file("values");
    // The file is written once per process: later calls skip the lambda and reuse it, and the file
    // object is constructed first, so it is removed at exit.
    static const bool written = [] {
        std::vector<int64_t> values(Values);
        for (int32_t i = 0; i < Values; ++i)
            values[i] = int64_t(i) * 2654435761LL;
        std::ofstream out(file.Path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(values.data()), Bytes);
        return true;
    }();
    (void)written;
    return file.Path;
}

void BM_PlainPread(benchmark::State& state) {
    int fd = ::open(DataFile().c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<char> buffer(Bytes);
    for (auto _ : state) {
        // A single pread covers the whole file; anything short of all 8,000,000 bytes marks the
        // run as failed instead of summing a partial buffer.
        ssize_t got = ::pread(fd, buffer.data(), Bytes, 0);
        if (got != Bytes)
            state.SkipWithError("short read");
        int64_t sum = 0;
        for (int32_t i = 0; i < Values; ++i) {
            int64_t value;
            // Copying each value out with memcpy avoids reading the char buffer through an int64_t
            // pointer.
            std::memcpy(&value, buffer.data() + i * 8, 8);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    ::close(fd);
    // Reports a rate of 8,000,000 bytes per iteration, matching the other benchmark so the two
    // compare directly.
    state.SetBytesProcessed(state.iterations() * int64_t(Bytes));
}
BENCHMARK(BM_PlainPread)->Unit(benchmark::kMillisecond);

void BM_FileAndDataBuffer(benchmark::State& state) {
    FileUtils::TFile file(DataFile(), FileUtils::READ, FileUtils::SHARE_READ);
    for (auto _ : state) {
        // The buffer is built inside the loop, so each iteration pays for the region read;
        // Read_int64 takes a byte offset, hence i * 8.
        FileUtils::TDataBuffer buffer(file, 0, Bytes);
        int64_t sum = 0;
        for (int32_t i = 0; i < Values; ++i)
            sum += buffer.Read_int64(i * 8);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(Bytes));
}
BENCHMARK(BM_FileAndDataBuffer)->Unit(benchmark::kMillisecond);

} // namespace
