#pragma once

#include <cstdio>
#include <string>

namespace StudyDump {

// Output held back until it is whole, so that a dump that fails half-way
// writes nothing at all. The text stays in memory up to MemoryLimit bytes;
// beyond that it goes to an unlinked temporary file in TMPDIR (else /tmp),
// which disappears with the process whatever happens to it.
class TOutputSpool {
public:
    static constexpr std::size_t MemoryLimit = 16 << 20;

    TOutputSpool() = default;
    TOutputSpool(const TOutputSpool&) = delete;
    TOutputSpool& operator=(const TOutputSpool&) = delete;
    ~TOutputSpool();

    // False when the temporary file cannot be made or take the text; Error()
    // says why.
    bool Append(std::string Text);
    // Copies everything held to the stream; false on a read or write error.
    bool WriteOut(std::FILE* Out);
    // The error number of the failure, 0 when none failed.
    int Error() const { return MError; }

private:
    bool Spill();

    std::string MText; // held in memory, or not yet written to the file
    int MFd = -1;
    int MError = 0;
};

} // namespace StudyDump
