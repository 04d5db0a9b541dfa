// Every export type of study-export, and study-copy, run on one fixed fixture
// study; each file they write is compared with its committed checksum, so that
// work on the writers' inside that must not change their output shows at once
// when it does. Time stamps in the headers are masked before the checksum.
//
// After an intended change of an output, run the test with
// DRAVONO_UPDATE_GOLDEN=1, review which files changed and say why in the
// commit.

#include "foundation/TempFolder.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"
#include "support/GoldenChecksums.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string GoldenPath() { return std::string(DRAVONO_SOURCE_DIR) + "/tests/export/golden/export-checksums.txt"; }

void Blank(std::string& bytes, std::size_t from, std::size_t count) {
    if (bytes.size() >= from + count)
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, '#');
}

// The file's bytes with the creation time stamps of its format blanked out,
// and the temporary folder (in the programs' data file names) named alike.
std::string Masked(const fs::path& file, const std::string& folder) {
    std::string bytes = TTempFolder::Read(file.string());
    for (std::size_t at = bytes.find(folder); at != std::string::npos; at = bytes.find(folder, at))
        bytes.replace(at, folder.size(), "FOLDER");
    const std::string ext = file.extension().string();
    if (ext == ".sav") {
        Blank(bytes, 92, 17); // creation date "dd mmm yy" and time "hh:mm:ss"
    } else if (ext == ".dta") {
        Blank(bytes, 91, 18); // "dd Mon yyyy hh:mm"
    } else if (ext == ".dbf") {
        Blank(bytes, 1, 3); // date of last update
    } else if (ext == ".por") {
        // The date "yyyymmdd" and time "hhmmss" strings follow the signature
        // and the version letter; lines break every 80 characters.
        const std::size_t at = bytes.find("SPSSPORT");
        int digits = 0;
        for (std::size_t i = at + 9; at != std::string::npos && i < bytes.size() && digits < 18; ++i) {
            if (bytes[i] == '\r' || bytes[i] == '\n')
                continue;
            bytes[i] = '#';
            ++digits;
        }
    }
    return bytes;
}

// "type file" -> checksum, for every file in the folder of each type.
void AddFolder(Golden::TChecksums& sums, const std::string& type, const fs::path& folder,
               const std::string& temporary) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        sums[type + " " + entry.path().filename().string()] = Golden::Checksum(Masked(entry.path(), temporary));
}

// Every variable kind, documentation, and a column layout that the
// fixed-column types accept.
StudyWriter::TStudy Fixture() {
    StudyWriter::TStudy study = StudyWriter::VariableKindsStudy();
    StudyWriter::AddFullDocumentation(study);
    std::uint32_t column = 1;
    for (const auto& variable : study.Datasets[0].Variables) {
        variable->Width = std::dynamic_pointer_cast<StudyWriter::TDateVariable>(variable)            ? 10
                          : std::dynamic_pointer_cast<StudyWriter::TDynamicStringVariable>(variable) ? 40
                          : std::dynamic_pointer_cast<StudyWriter::TFixedStringVariable>(variable)   ? 2
                                                                                                     : 12;
        variable->StartColumn = column;
        column += variable->Width;
    }
    return study;
}

TEST(ExportChecksums, EveryTypeWritesTheCommittedBytes) {
    TTempFolder folder;
    const StudyWriter::TStudy fixture = Fixture();
    const std::string study = folder.Path("survey.Dravono");
    StudyWriter::Write(fixture, study);

    Golden::TChecksums sums;
    for (const char* type : {"sav", "por", "sps", "sas", "dta8", "dta7", "sta", "kvf96", "dbf", "dif", "dat", "txt"}) {
        const fs::path out = fs::path(folder.Path(type));
        fs::create_directory(out);
        const TCommandRun run = RunTool(folder, "study-export", {type, (out / "survey").string(), study});
        ASSERT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        AddFolder(sums, type, out, folder.Path(""));
    }
    const fs::path copyFolder = fs::path(folder.Path("copy"));
    fs::create_directory(copyFolder);
    const TCommandRun run = RunTool(folder, "study-copy", {study, "1", (copyFolder / "survey.KVTstat").string()});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    AddFolder(sums, "copy", copyFolder, folder.Path(""));

    if (std::getenv("DRAVONO_UPDATE_GOLDEN")) {
        Golden::Write(GoldenPath(), sums, "# type file checksum (FNV-1a 64 of the file, time stamps masked)\n");
        return;
    }
    Golden::ExpectEqual(sums, Golden::Read(GoldenPath()));
}

} // namespace
