/*
 * Reads a language file's text table on demand and serves its strings by entry and column. Load
 * measures the file, checks the header and offset table against its size, reads entry 0, then
 * closes the file. Get reopens the same BINFILE through LoadEntry for an entry not yet in memory.
 * When a different entry above 0 is asked for, Get frees the previous current one. Failures come
 * back as the "**ERROR**" text rather than as exceptions, with ErrorFlag and IsDamaged telling the
 * caller what went wrong.
 */
#include "reporter/Texts.h"

namespace Mishlog {

// Built in this order and destroyed in the reverse one, so that the table
// can still take its file off the list when it is destroyed.
std::list<PFILE*> OpenFileList;
TEXTS LanguageTexts;

namespace {

// Get returns this for any string it cannot give, so callers always get a printable text.
const char* const ErrorText = "**ERROR**";
// 2 unused bytes, 2 for the version, 40 skipped and 2 for the entry count: 46 bytes, after which
// the offset table begins.
constexpr long HeaderSize = 46;

bool ReadBytes(std::FILE* stream, unsigned char* bytes, std::size_t count) {
    // A null stream and a short read both count as failure.
    return stream && std::fread(bytes, 1, count, stream) == count;
}

bool ReadInt16(std::FILE* stream, std::int16_t& value) {
    unsigned char bytes[2];
    if (!ReadBytes(stream, bytes, 2))
        return false;
    // Low byte first; values of 32768 and above become negative and are then refused by the count
    // checks.
    value = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

bool ReadUInt32(std::FILE* stream, std::uint32_t& value) {
    unsigned char bytes[4];
    if (!ReadBytes(stream, bytes, 4))
        return false;
    // The top byte is widened before the shift so that a bit moved into bit 31 does not overflow
    // an int.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return true;
}

} // namespace

TEXTS::TEXTS() = default;

TEXTS::~TEXTS() { Close(); }

void TEXTS::Load(const std::string& path) {
    ErrorFlag = 0;
    MCurrentEntry = 0;
    MDamaged = false;
    // LoadEntry later reopens this same object, passing a null name.
    MFile = std::make_unique<BINFILE>();
    if (!MFile->Open(path.c_str(), PFILE::READ)) {
        ErrorFlag = 1;
        return;
    }
    bool headerFits = ReadHeader();
    MFile->Close();
    // Short-circuiting keeps MEntries[0] from being read when the header failed and the entry list
    // may still be empty.
    if (!headerFits || !LoadEntry(MEntries[0])) {
        MDamaged = true;
        ErrorFlag = 1;
    }
}

// Reads the version, the entry count and the offsets, and checks that they
// describe entries inside the file.
bool TEXTS::ReadHeader() {
    std::FILE* stream = MFile->Stream();
    // The size is taken first so that the count and every offset can be checked against it.
    if (std::fseek(stream, 0, SEEK_END) != 0 || (MFileSize = std::ftell(stream)) < 0 || std::fseek(stream, 0, SEEK_SET) != 0)
        return false;
    std::int16_t unused;
    if (!ReadInt16(stream, unused) || !ReadInt16(stream, MVersion))
        return false;
    if (MFile->Seek(40, SEEK_CUR) != 0 || !ReadInt16(stream, MEntryCount))
        return false;
    // For example, 3 entries need at least 46 + 12 = 58 bytes; a count below 1 or a table past the
    // end is refused before anything is allocated.
    if (MEntryCount < 1 || HeaderSize + 4L * MEntryCount > MFileSize)
        return false;
    MEntries.assign(static_cast<std::size_t>(MEntryCount), TEntryRecord());
    // Set before the offsets are checked, so Close still frees the list when an offset is refused.
    MHasEntryTable = true;
    long firstEntry = HeaderSize + 4L * MEntryCount;
    for (TEntryRecord& entry : MEntries) {
        if (!ReadUInt32(stream, entry.Offset))
            return false;
        // Each offset must lie past the offset table and leave room for its 2-byte count; with 3
        // entries that means at least 58.
        if (entry.Offset < firstEntry || entry.Offset + 2L > MFileSize)
            return false;
    }
    return true;
}

bool TEXTS::LoadEntry(TEntryRecord& entry) {
    if (!MFile || !MFile->Open(nullptr, PFILE::READ))
        return false;
    std::FILE* stream = MFile->Stream();
    std::int16_t count;
    bool complete = MFile->Seek(static_cast<long>(entry.Offset), SEEK_SET) == 0 && ReadInt16(stream, count) && count >= 0;
    std::vector<std::string> strings;
    if (complete) {
        strings.reserve(static_cast<std::size_t>(count));
        std::string text;
        text.reserve(10000);
        for (int i = 0; i < count && complete; ++i) {
            text.clear();
            int c;
            // End of file before the NUL leaves the text unfinished and the entry incomplete.
            while ((c = std::getc(stream)) != EOF && c != 0)
                text += static_cast<char>(c);
            complete = c == 0;
            strings.push_back(text);
        }
    }
    MFile->Close();
    // A failed entry stays unloaded, so the next Get tries to read it again.
    if (!complete)
        return false;
    entry.Count = count;
    entry.Strings = std::move(strings);
    entry.Loaded = true;
    return true;
}

const char* TEXTS::Get(int column, int entry) {
    if (ErrorFlag || !MHasEntryTable)
        return ErrorText;
    if (entry >= MEntryCount)
        return ErrorText;
    // Entry 0 is never freed here, and a negative entry keeps the current one; pointers returned
    // earlier for the freed entry become invalid.
    if (entry > 0 && MCurrentEntry > 0 && entry != MCurrentEntry)
        FreeEntry(MCurrentEntry);
    // For example, Get(2, -1) after Get(0, 5) reads column 2 of entry 5; if no entry above 0 has
    // been asked for yet, it reads entry 0.
    if (entry < 0)
        entry = MCurrentEntry;
    else if (entry > 0)
        MCurrentEntry = static_cast<std::int16_t>(entry);
    TEntryRecord& record = MEntries[static_cast<std::size_t>(entry)];
    if (!record.Loaded && !LoadEntry(record))
        return ErrorText;
    if (column < 0 || column >= record.Count)
        return ErrorText;
    return record.Strings[static_cast<std::size_t>(column)].c_str();
}

void TEXTS::FreeEntry(int index) {
    if (index < 0)
        index = MCurrentEntry;
    if (!MHasEntryTable || index >= static_cast<int>(MEntries.size()))
        return;
    TEntryRecord& record = MEntries[static_cast<std::size_t>(index)];
    record.Strings.clear();
    // clear alone would keep the capacity; shrinking releases the memory.
    record.Strings.shrink_to_fit();
    record.Loaded = false;
}

void TEXTS::Close() {
    MFile.reset();
    if (MHasEntryTable) {
        for (int i = 0; i < static_cast<int>(MEntries.size()); ++i)
            FreeEntry(i);
        MEntries.clear();
        // With the flag cleared, Get returns the error text until the next Load.
        MHasEntryTable = false;
    }
}

} // namespace Mishlog
