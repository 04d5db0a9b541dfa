#pragma once

// The string and date variable kinds of the study-file writer; the numeric
// kind is in StudyWriter.h.

#include "studywriter/StudyWriter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace StudyWriter {

// An XML block from the text of its element: how tests and samples write the
// Categories, VarDoc and ExtVarInf blocks of a variable. EWriterError when the
// text does not parse.
TBlock XmlBlock(const std::string& xml);

// A fixed-string variable: every case takes Length bytes, the text zero-filled
// behind. Texts longer than Length are refused when the study is written.
class TFixedStringVariable : public AVariable {
public:
    TFixedStringVariable(std::uint32_t id, std::u16string name, std::uint8_t length)
        : AVariable(id, std::move(name)), Length(length) {}

    std::uint8_t Kind() const override { return 1; }
    void FillRecord(TBytes& record) const override;
    std::int32_t AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                             const std::string& role) const override;
    void SetValues(std::vector<std::string> values);

    struct TMissing {
        std::uint8_t Code = MISSING_NONE;  // 0 none, 1 discrete
        std::string Value;                 // at most 8 bytes are stored
    };

    std::uint8_t Length;
    TMissing Missing[3];
    std::function<std::string(std::uint32_t)> Values;  // empty: every case the empty text
};

// A dynamic-string variable: the case data holds one block ID per case, and
// each non-empty text is a block of its own. Entries overrides the stored
// entry of a case (for damaged studies in tests).
class TDynamicStringVariable : public AVariable {
public:
    TDynamicStringVariable(std::uint32_t id, std::u16string name) : AVariable(id, std::move(name)) {}

    std::uint8_t Kind() const override { return 2; }
    void FillRecord(TBytes&) const override {}
    std::int32_t AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                             const std::string& role) const override;
    void SetValues(std::vector<std::string> values);

    std::function<std::string(std::uint32_t)> Values;  // UTF-8 bytes; empty: every case empty
};

// A stored partial date: 255 for no day or month, 65535 for no year. Any
// bytes can be given, also ones the reader refuses.
struct TStoredDate {
    std::uint8_t Day = 255;
    std::uint8_t Month = 255;
    std::uint16_t Year = 65535;

    static TStoredDate Of(int year, int month = 255, int day = 255) {
        return {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month), static_cast<std::uint16_t>(year)};
    }
    std::string Bytes() const;
};

// A date variable: four bytes per case, the smallest and largest date in the record.
class TDateVariable : public AVariable {
public:
    TDateVariable(std::uint32_t id, std::u16string name) : AVariable(id, std::move(name)) {}

    std::uint8_t Kind() const override { return 3; }
    void FillRecord(TBytes& record) const override;
    std::int32_t AddCaseData(TBlockPlanner& planner, std::uint32_t caseCount,
                             const std::string& role) const override;
    void SetValues(std::vector<TStoredDate> values);

    TStoredDate Minimum;
    TStoredDate Maximum;
    std::function<TStoredDate(std::uint32_t)> Values;  // empty: every case the empty date
};

} // namespace StudyWriter
