#pragma once

// Studies of one dataset whose variables the tests choose, written by the
// study-file writer and opened read-only as the reader opens them.

#include "StudyFixture.h"
#include "study/Dataset.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "study/variables/Variable.h"
#include "studywriter/Documentation.h"
#include "studywriter/Kinds.h"
#include "XmlText.h"

#include <memory>
#include <string>

class VariableTest : public StudyTest {
public:
    // One dataset, ID 1, of caseCount cases; add the variables to the result.
    static TWriterStudy OneDataset(std::uint32_t caseCount) {
        TWriterStudy study;
        StudyWriter::TDataset& dataset = study.Datasets.emplace_back();
        dataset.ID = 1;
        dataset.CaseCount = caseCount;
        return study;
    }
    static StudyWriter::TDataset& Data(TWriterStudy& study) { return study.Datasets.front(); }

    // Writes the study, opens it and keeps it open; the dataset at index 0.
    Dravono::TDataset& WriteAndOpen(const TWriterStudy& study) {
        Write(study);
        MStudy = Open();
        return MStudy->GetDatasetAtIndex(0);
    }
    Dravono::TDataset& Reopen() {
        MStudy = Open();
        return MStudy->GetDatasetAtIndex(0);
    }

    // The message of the EInvalidFile that creating the variable at index raises.
    std::string CreationError(int index = 0) {
        return InvalidFileMessage([&] { Reopen().GetVarAtIndex(index); });
    }

    // Overwrites bytes of the record of the variable at index of dataset 0.
    void PatchRecord(int index, std::int64_t offset, std::uint64_t value, int width) {
        PatchBlock("dataset0.var-index", 160 * index + offset, value, width);
    }

    std::unique_ptr<Dravono::TStudy> MStudy;
};

// An element on one line, or "(null)".
inline std::string Line(const XML::TElement* element) { return element ? XmlText::Write(*element) : "(null)"; }

inline std::shared_ptr<StudyWriter::TFixedStringVariable> FixedString(std::uint32_t id, const std::u16string& name,
                                                                      std::uint8_t length) {
    return std::make_shared<StudyWriter::TFixedStringVariable>(id, name, length);
}

inline std::shared_ptr<StudyWriter::TDynamicStringVariable> DynamicString(std::uint32_t id,
                                                                          const std::u16string& name) {
    return std::make_shared<StudyWriter::TDynamicStringVariable>(id, name);
}

inline std::shared_ptr<StudyWriter::TDateVariable> Date(std::uint32_t id, const std::u16string& name) {
    return std::make_shared<StudyWriter::TDateVariable>(id, name);
}
