#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace spssio {

// An unlinked temporary file in a folder the caller chooses that holds case
// values in the order they were appended, through a 1 MB buffer taken at the
// first value, and reads them back from the start. Numbers take at most 9
// bytes (small integers one), strings 4 bytes of length plus their bytes.
// Every operation answers false on a system error, and Error tells which.
class TCaseSpool {
public:
    TCaseSpool() = default;
    TCaseSpool(const TCaseSpool&) = delete;
    TCaseSpool& operator=(const TCaseSpool&) = delete;
    ~TCaseSpool();

    // Makes the file in Folder.
    bool Open(const std::string& folder);
    bool PutNumber(double value);
    bool PutString(const std::string& text);
    // Writes out the buffer and moves to the first value.
    bool Rewind();
    // The error number of the operation that failed, 0 when none did.
    int Error() const { return MError; }
    bool GetNumber(double& value);
    bool GetString(std::string& text);

private:
    bool Put(const void* data, std::size_t size);
    bool Get(void* data, std::size_t size);
    bool Flush();

    int MFd = -1;
    int MError = 0;
    std::vector<char> MBuffer;
    std::size_t MUsed = 0; // bytes buffered for writing, or read position
    std::size_t MFilled = 0; // bytes buffered for reading
    bool MReading = false;
};

} // namespace spssio
