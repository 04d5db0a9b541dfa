#pragma once

#include <cstdio>
#include <string>

namespace StudyDump {

// Output held back until it is whole, so that a dump that fails half-way
// writes nothing at all. The text stays in memory up to MemoryLimit bytes;
// beyond that it goes to an unlinked file in the user's temporary folder
// (FileUtils::TempFolder: TMP, TEMP, TMPDIR, else /tmp), which disappears with
// the process whatever happens to it.
class TOutputSpool {
public:
    static constexpr std::size_t MemoryLimit = 16 << 20;

    TOutputSpool() = default;
    TOutputSpool(const TOutputSpool&) = delete;
    TOutputSpool& operator=(const TOutputSpool&) = delete;
    ~TOutputSpool();

    // False when the temporary file cannot be made or take the text;
    // FailureText() says why.
    bool Append(std::string Text);
    // Copies everything held to the stream; false on a read or write error.
    bool WriteOut(std::FILE* Out);
    // The error number of the failure of the temporary file, 0 when none failed.
    int Error() const { return MError; }
    // That failure as the exports tell of their temporary files: the folder
    // and the cause.
    std::string FailureText() const;

private:
    bool Spill();

    std::string MText; // held in memory, or not yet written to the file
    std::string MFolder; // of the temporary file, once one was tried
    int MFd = -1;
    int MError = 0;
};

} // namespace StudyDump
