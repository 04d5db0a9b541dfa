/*
 * Helpers that read a dataset file's raw bytes and shortcut common objects. Header offsets count
 * from byte 10, after the 10-byte signature. The 6-byte field at header offset 25 gives the
 * address table's file position. The table is a 4-byte count followed by 15-byte entries, which
 * BlockBytes walks to find a block's bytes. The other helpers reach production statements, build
 * partial dates, and read a file's modification time in nanoseconds.
 */
#pragma once

#include "RawDataset.h"
#include "foundation/TempFolder.h"
#include "kvtstat/docs/Citation.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/docs/DocumentDescription.h"
#include "kvtstat/docs/ProductionStatement.h"
#include "kvtstat/docs/StudyDescription.h"

#include <memory>
#include <string>

#include <sys/stat.h>

// Reading fields of a dataset file's bytes.
inline std::int64_t HeaderField(const std::string& file, int offset, int width = 4) {
    // Values are read little-endian, width bytes at header offset plus 10.
    return static_cast<std::int64_t>(GetLE(file, 10 + offset, width));
}
inline int HeaderI32(const std::string& file, int offset) {
    // The cast to int32 keeps negative values negative.
    return static_cast<std::int32_t>(GetLE(file, 10 + offset, 4));
}
inline int StateOnDisk(const std::string& path) {
    // The state byte sits at header offset 47.
    return static_cast<int>(HeaderField(TTempFolder::Read(path), 47, 1));
}

// The bytes of block ID as the file's address table gives them.
inline std::string BlockBytes(const std::string& file, int id) {
    std::uint64_t table = HeaderField(file, 25, 6);
    std::uint64_t count = GetLE(file, table, 4);
    for (std::uint64_t k = 0; k < count; ++k) {
        // Each entry holds the ID in bytes 0..3, the offset in 4..9 and the length in 10..13; byte
        // 14 is not read here.
        std::uint64_t at = table + 4 + 15 * k;
        if (static_cast<int>(GetLE(file, at, 4)) == id)
            return file.substr(GetLE(file, at + 4, 6), GetLE(file, at + 10, 4));
    }
    // Returns a marker string rather than raising when the ID is absent.
    return "<no block>";
}

inline std::uint64_t TableCount(const std::string& file) {
    return GetLE(file, HeaderField(file, 25, 6), 4);
}

inline KVTstat::TProductionStatement& DocProduction(KVTstat::TDataset& dataset) {
    return dataset.GetDocumentDescription().GetCitation().GetProductionStatement();
}
inline KVTstat::TProductionStatement& StudyProduction(KVTstat::TDataset& dataset) {
    return dataset.GetStudyDescription().GetCitation().GetProductionStatement();
}

inline KVTstat::TDate MakeDate(int y, int m = -1, int d = -1) {
    KVTstat::TDate date;
    date.SetYear(y);
    // A month or day of zero or less is left unset, so MakeDate(2004) has only a year.
    if (m > 0)
        date.SetMonth(m);
    if (d > 0)
        date.SetDay(d);
    return date;
}

inline std::int64_t ModificationTime(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // stat's result is not checked, so a missing file gives zero from the zero-initialized info.
    return info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
}
