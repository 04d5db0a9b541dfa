#pragma once

// Shared by the study tests: studies written by the study-file writer into a
// temporary folder, opened read-only as the reader opens them.

#include "foundation/FailedCheck.h"
#include "foundation/FileName.h"
#include "foundation/TempFolder.h"
#include "study/Exceptions.h"
#include "study/Study.h"
#include "studywriter/StudyWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class StudyTest : public ::testing::Test {
public:
    using TWriterStudy = StudyWriter::TStudy;

    StudyWriter::TLayout Write(const TWriterStudy& study) { return MLayout = StudyWriter::Write(study, MPath); }

    std::unique_ptr<Dravono::TStudy> Open() const {
        return std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MPath), true);
    }

    void Patch(std::int64_t offset, const std::string& bytes) const { StudyWriter::PatchFile(MPath, offset, bytes); }
    // Patches a little-endian integer at an offset inside a block of the last written study.
    void PatchBlock(const std::string& role, std::int64_t offset, std::uint64_t value, int width) const {
        Patch(MLayout.Find(role).Position + offset, StudyWriter::LE(value, width));
    }
    // Patches a little-endian integer of the study header.
    void PatchHeader(std::int64_t offset, std::uint64_t value, int width) const {
        Patch(27 + offset, StudyWriter::LE(value, width));
    }

    // The message of the EInvalidFile that f raises, or "" when it raises none.
    static std::string InvalidFileMessage(const std::function<void()>& f) {
        try {
            f();
        } catch (const Dravono::EInvalidFile& error) {
            return error.what();
        }
        return "";
    }

    // The message that opening the study raises, whatever its exception class.
    std::string OpenError() const {
        try {
            Open();
        } catch (const Exceptions::EException& error) {
            return error.what();
        }
        return "";
    }

    static std::shared_ptr<StudyWriter::TNumericVariable> Numeric(std::uint32_t id, const std::u16string& name) {
        return std::make_shared<StudyWriter::TNumericVariable>(id, name);
    }

    // Two datasets: ID 7 (index 0) with variables 10 "age" and 11 "Income" over
    // 4 cases, and ID 3 (index 1) with variable 20 "Region" over 2 cases.
    static TWriterStudy TwoDatasets() {
        TWriterStudy study;
        StudyWriter::TDataset& first = study.Datasets.emplace_back();
        first.ID = 7;
        first.CaseCount = 4;
        first.Add(Numeric(10, u"age")).SetValues({20, 30, 40, 50});
        first.Add(Numeric(11, u"Income")).SetValues({1, 2, 3, 4});
        StudyWriter::TDataset& second = study.Datasets.emplace_back();
        second.ID = 3;
        second.CaseCount = 2;
        second.Add(Numeric(20, u"Region")).SetValues({1, 2});
        return study;
    }

    TTempFolder MFolder;
    std::string MPath = MFolder.Path("study.Dravono");
    StudyWriter::TLayout MLayout;
};
