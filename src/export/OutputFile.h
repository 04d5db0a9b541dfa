#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KVTstatExport {

// A file that a writer creates, filled through a large buffer. Failures come
// back as export result codes, never as exceptions: 34 the file cannot be
// created, 35 no write access, 36 the directory does not exist, 12 the disk
// is full. After the first failure every further call answers the same code.
class TOutputFile {
public:
    TOutputFile() = default;
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;
    // Closes without reporting; a file whose Close was not called is incomplete.
    ~TOutputFile();

    // Creates or truncates the file; 0 or a code.
    int Open(const std::string& path);
    bool IsOpen() const { return MHandle >= 0; }

    // The buffer the writer appends to; Flush empties it into the file.
    std::string& Buffer() { return MBuffer; }
    void Append(std::string_view text) {
        MBuffer.append(text);
        if (MBuffer.size() >= BlockSize)
            Flush();
    }
    void Append(char c) { MBuffer.push_back(c); }
    // Writes the buffer out when it holds a block; 0 or the first failure's code.
    int Check() { return MBuffer.size() >= BlockSize ? Flush() : MCode; }
    int Flush();
    // Writes what is buffered and closes the file; 0 or the first failure's code.
    int Close();
    int Code() const { return MCode; }
    // The error number of the first failure; 0 when none.
    int Error() const { return MError; }
    // After a failure "Could not write the file F: " and its cause, else "".
    std::string FailureText() const;

    static constexpr std::size_t BlockSize = 1 << 20;

private:
    int Fail(int error);

    std::string MBuffer;
    std::string MPath;
    int MHandle = -1;
    int MCode = 0;
    int MError = 0;
};

} // namespace KVTstatExport
