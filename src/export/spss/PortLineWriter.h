#pragma once

#include "export/spss/PortableNumber.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace KVTstatExport {

// The line writer of a portable file: every character goes through Put, which
// breaks lines after 80 characters (CR LF), and numbers and texts are encoded
// as the format wants them. The file is written beside the target under a
// temporary name and takes the target's place only in Close, so a failed
// export leaves an old target untouched.
class PORT_SKRIVER {
public:
    // Result codes of Open and Close.
    static constexpr int CannotOpen = 34; // "Could not open file"
    static constexpr int DiskFull = 12;   // "Not enough diskspace"
    static constexpr int WriteFailed = 1; // "General error"

    explicit PORT_SKRIVER(std::string target) : MTarget(std::move(target)) {}
    PORT_SKRIVER(const PORT_SKRIVER&) = delete;
    PORT_SKRIVER& operator=(const PORT_SKRIVER&) = delete;
    // Removes the temporary file when Close did not succeed.
    ~PORT_SKRIVER();

    int Open();
    // Writes out, syncs and renames the file into place; 0 or a result code.
    int Close();
    // The error number of the first failed write, sync or rename; 0 when none failed.
    int Error() const { return MError; }

    void Put(char c);
    // A text in the portable character set (see PortableText); with the
    // length prefix on, its length first.
    void WriteText(const std::string& text);
    // A finite number in base 30 (see PortableNumber); NaN and infinite values
    // as system-missing.
    void WriteNumber(double value);
    void WriteInt(std::int64_t value);
    void SetLengthPrefix(bool on) { MLengthPrefix = on; }
    bool GetLengthPrefix() const { return MLengthPrefix; }
    // Column of the next character, 1 to 81.
    int Column() const { return MColumn; }

private:
    void PutText(const std::string& text);
    void PutChars(const char* text, std::size_t length);
    void FlushBuffer();

    static constexpr std::size_t BufferSize = std::size_t(1) << 16;

    std::string MTarget;
    std::string MTemporary;
    std::FILE* MFile = nullptr;
    int MError = 0;
    std::string MBuffer; // whole lines and runs of characters on their way to MFile
    bool MLengthPrefix = false;
    int MColumn = 1;
};

// Text made of the portable character set: CR, LF and other control characters
// become blanks, other characters outside the set an ASCII stand-in ("e" for
// "é", "ss" for "ß", "?" where none exists, also for U+0080 to U+009F and for
// a byte that is not UTF-8).
// The text stops before a stand-in that would pass Limit characters: it is
// cut after it was converted, never inside a character.
std::string PortableText(const std::string& text, std::size_t limit = std::string::npos);

} // namespace KVTstatExport
