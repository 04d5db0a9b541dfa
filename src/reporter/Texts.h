#pragma once

#include "reporter/PFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mishlog {

// The text table of a language file: a header, an offset per entry, and per
// entry a count and that many NUL-ended strings (little-endian, version 3).
// Opening reads the header, the offsets and entry 0; other entries are read
// when first asked for, and beside entry 0 only the current entry is kept.
// The file is open only while the table reads from it.
class TEXTS {
public:
    TEXTS();
    ~TEXTS();
    TEXTS(const TEXTS&) = delete;
    TEXTS& operator=(const TEXTS&) = delete;

    // Expects a closed table. A file that cannot be opened, or whose
    // structure is refused, sets ErrorFlag.
    void Load(const std::string& path);
    // The string at a column of an entry (a negative entry: the current one),
    // or "**ERROR**" when the table cannot give it. Valid until the entry is freed.
    const char* Get(int column, int entry);
    std::int16_t Version() const { return MVersion; }
    void Close();

    // True when the last Load refused the file's structure: a header, offset
    // table or entry 0 that does not fit the file, or a text without its end.
    bool IsDamaged() const { return MDamaged; }

    std::int16_t ErrorFlag = 0;

private:
    struct TEntryRecord {
        std::uint32_t Offset = 0;
        std::int32_t Count = 0;
        bool Loaded = false;
        std::vector<std::string> Strings;
    };

    bool LoadEntry(TEntryRecord& entry);
    void FreeEntry(int index);
    bool ReadHeader();

    std::unique_ptr<BINFILE> MFile;
    long MFileSize = 0;
    std::int16_t MVersion = 0;
    std::int16_t MEntryCount = 0;
    std::int16_t MCurrentEntry = 0;
    std::vector<TEntryRecord> MEntries;
    bool MHasEntryTable = false;
    bool MDamaged = false;
};

// The reporter's one text table.
extern TEXTS LanguageTexts;

} // namespace Mishlog
