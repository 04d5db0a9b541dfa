/*
 * Writes the character stream of a portable file. Put, PutText, WriteInt and WriteNumber all reach
 * PutChars, which breaks lines after column 80 with CR LF and gathers output in a buffer that
 * FlushBuffer writes once it reaches 64 KiB. Numbers are base-30 digits closed by "/", and texts
 * carry a length first when the prefix is on. Open creates a temporary file beside the target,
 * Close finishes the last line, flushes, syncs and renames it into place, and the destructor
 * unlinks the temporary unless that rename succeeded.
 */
#include "export/spss/PortLineWriter.h"

#include "export/ControlCharacters.h"
#include "foundation/FileUtils.h"
#include "foundation/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KVTstatExport {

namespace {

// Indexed by a digit's value, 0 to 29, as WriteInt takes it from magnitude % 30.
const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRST";

// Any errno that FileUtils::IsDiskFull does not recognise is reported as WriteFailed.
int WriteError(int error) {
    return FileUtils::IsDiskFull(error) ? PORT_SKRIVER::DiskFull : PORT_SKRIVER::WriteFailed;
}

// ASCII stand-ins for U+00A0 to U+00FF, by code point.
const char* const Latin1[96] = {
    " ", "!", "c", "L", "?", "Y", "|", "S", "\"", "(c)", "a", "<<", "-", "-", "(R)", "-",
    "o", "+-", "2", "3", "'", "u", "P", ".", ",", "1", "o", ">>", "1/4", "1/2", "3/4", "?",
    "A", "A", "A", "A", "Ae", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "Oe", "x", "O", "U", "U", "U", "Ue", "Y", "Th", "ss",
    "a", "a", "a", "a", "ae", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "oe", "/", "o", "u", "u", "u", "ue", "y", "th", "y"};

// A control character becomes a blank; one of U+0080 to U+009F, which no
// single-byte output carries (the bytes Windows-1252 leaves undefined among
// them), becomes "?" like every other character without a stand-in.
std::string StandIn(char32_t c) {
    if (c < 0x80 && IsControlCharacter(static_cast<unsigned char>(c)))
        return " ";
    if (c >= 0x80 && c < 0xA0)
        return "?";
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    // Latin1 is indexed from U+00A0, so U+00DF gives index 63, which is "ss".
    if (c < 0x100)
        return Latin1[c - 0xA0];
    switch (c) {
    case 0x2018: case 0x2019: case 0x201A: return "'";
    case 0x201C: case 0x201D: case 0x201E: return "\"";
    case 0x2013: case 0x2014: return "-";
    case 0x2026: return "...";
    case 0x20AC: return "EUR";
    case 0x0152: return "OE";
    case 0x0153: return "oe";
    case 0x0160: return "S";
    case 0x0161: return "s";
    case 0x017D: return "Z";
    case 0x017E: return "z";
    case 0x0178: return "Y";
    default: return "?";
    }
}

} // namespace

std::string PortableText(const std::string& text, std::size_t limit) {
    std::string result;
    result.reserve(std::min(text.size(), limit));
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = Unicode::NextCodePoint(text, pos);
        // U+FFFD becomes "?" without a lookup.
        const std::string standIn = c == 0xFFFD ? std::string("?") : StandIn(c);
        if (result.size() + standIn.size() > limit)
            break;
        result += standIn;
    }
    return result;
}

PORT_SKRIVER::~PORT_SKRIVER() {
    if (MFile)
        std::fclose(MFile);
    if (!MTemporary.empty())
        ::unlink(MTemporary.c_str());
}

int PORT_SKRIVER::Open() {
    struct stat info {};
    // A missing target passes; an existing one must be a writable regular file before anything is
    // created.
    if (::stat(MTarget.c_str(), &info) == 0 && (!S_ISREG(info.st_mode) || ::access(MTarget.c_str(), W_OK) != 0))
        return CannotOpen;
    const std::size_t slash = MTarget.rfind('/');
    // The temporary lies in the target's directory so that Close's rename stays within one file
    // system.
    MTemporary = (slash == std::string::npos ? std::string(".") : MTarget.substr(0, slash)) + "/.portable-XXXXXX";
    const int fd = ::mkostemp(MTemporary.data(), O_CLOEXEC);
    if (fd < 0) {
        // Cleared so the destructor does not unlink the unreplaced template name.
        MTemporary.clear();
        return CannotOpen;
    }
    // mkostemp creates the file with mode 0600, which fchmod replaces. On failure MTemporary stays
    // set, so the destructor removes the file.
    if (::fchmod(fd, FileUtils::NewFileMode()) != 0 || !(MFile = ::fdopen(fd, "wb"))) {
        ::close(fd);
        return CannotOpen;
    }
    return 0;
}

int PORT_SKRIVER::Close() {
    // Also reached on a second Close, because MFile is cleared below.
    if (!MFile)
        return CannotOpen;
    // The last line ends like every other.
    if (MColumn > 1)
        MBuffer += "\r\n";
    FlushBuffer();
    std::FILE* file = MFile;
    // Cleared before fclose so the destructor cannot close the stream twice.
    MFile = nullptr;
    const bool written = std::fflush(file) == 0 && !std::ferror(file) && ::fsync(::fileno(file)) == 0;
    // Taken before fclose can overwrite errno; the first failed fwrite, recorded in MError, wins.
    const int error = MError ? MError : errno;
    if (std::fclose(file) != 0 || !written) {
        MError = written ? errno : error;
        return WriteError(MError);
    }
    // On a failed rename the temporary stays named, and the destructor unlinks it.
    if (::rename(MTemporary.c_str(), MTarget.c_str()) != 0) {
        MError = errno;
        return WriteFailed;
    }
    // Emptied so the destructor leaves the renamed file alone.
    MTemporary.clear();
    return 0;
}

void PORT_SKRIVER::FlushBuffer() {
    // A failed write shows in the stream's error flag, which Close checks.
    if (!MBuffer.empty() && std::fwrite(MBuffer.data(), 1, MBuffer.size(), MFile) != MBuffer.size() && !MError)
        MError = errno;
    MBuffer.clear();
}

void PORT_SKRIVER::Put(char c) { PutChars(&c, 1); }

// Whole runs of characters go into the buffer, each up to the end of its line.
void PORT_SKRIVER::PutChars(const char* text, std::size_t length) {
    while (length > 0) {
        // A line is broken only when another character arrives, so 80 characters leave column 81
        // and no empty line follows them.
        if (MColumn > 80) {
            MBuffer += "\r\n";
            MColumn = 1;
        }
        // Fills up to column 80: at column 75 a run takes at most 6 characters.
        const std::size_t run = std::min(length, static_cast<std::size_t>(81 - MColumn));
        MBuffer.append(text, run);
        MColumn += static_cast<int>(run);
        text += run;
        length -= run;
    }
    // Checked once per call, so the buffer can pass BufferSize by one call's text.
    if (MBuffer.size() >= BufferSize)
        FlushBuffer();
}

void PORT_SKRIVER::PutText(const std::string& text) { PutChars(text.data(), text.size()); }

void PORT_SKRIVER::WriteText(const std::string& text) {
    if (MLengthPrefix)
        WriteInt(static_cast<std::int64_t>(text.size()));
    PutText(text);
}

void PORT_SKRIVER::WriteNumber(double value) {
    // Whole numbers, the common case, are written without building strings.
    if (value == std::floor(value) && std::fabs(value) <= 9007199254740992.0) {
        WriteInt(static_cast<std::int64_t>(value));
        return;
    }
    // A value with no base-30 form is written as the system-missing value.
    if (!std::isfinite(value)) {
        PutChars("*.", 2);
        return;
    }
    // One place more than PortableNumber fills, for the closing "/".
    char text[PortableNumberSize + 1];
    std::size_t size = PortableNumber(value, text);
    text[size++] = '/';
    PutChars(text, size);
}

void PORT_SKRIVER::WriteInt(std::int64_t value) {
    char text[24];
    char* end = text + sizeof text;
    char* p = end;
    *--p = '/';
    // Negating in unsigned arithmetic also handles INT64_MIN. For 59, the digits are 'T' (29) and
    // then '1', giving "1T/".
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        *--p = Digits[magnitude % 30];
        magnitude /= 30;
    } while (magnitude > 0);
    if (value < 0)
        *--p = '-';
    PutChars(p, static_cast<std::size_t>(end - p));
}

} // namespace KVTstatExport
