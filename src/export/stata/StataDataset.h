#pragma once

#include "foundation/SeededHash.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Stata {

// Days from 1 January 1960 to a Gregorian date (negative before it); exact for
// the years 1601 to 9999.
std::int32_t StataDate(int day, int month, int year);

// What tells the file releases apart: the release byte, how storage types are
// coded, the missing value a new case record starts with, and field widths.
struct TStataRelease {
    std::uint8_t Release;
    bool OldTypeCodes;            // releases before 113: "b", "i", "l", "f", "d" and 127 + n for strings
    std::uint32_t NameWidth;      // a name or value-label name with its terminator
    std::uint32_t ExpansionWidth; // bytes of an expansion field's length
    std::uint32_t LabelTextCut;   // longest text of a value label

    // Bytes of a value of the storage type; 0 for a code that is no type.
    std::uint32_t TypeWidth(std::uint8_t type) const;
    // The byte width of a string type, or 0 for a numeric type.
    std::uint32_t StringWidth(std::uint8_t type) const;
    // The numeric kind of a type: 'b', 'i', 'l', 'f', 'd', or 0 for strings and unknown codes.
    char NumericKind(std::uint8_t type) const;
    // The storage type of a numeric kind ('b', 'i', 'l', 'f', 'd') or a string of Width bytes.
    std::uint8_t NumericType(char kind) const;
    std::uint8_t StringType(std::uint32_t width) const;
    // The longest string a type can hold.
    std::uint32_t MaxStringWidth() const { return OldTypeCodes ? 128 : 244; }

    static const TStataRelease Release113;
    static const TStataRelease Release110;
    static const TStataRelease Release108;
};

// One case's values in file layout: every variable in its storage width, in
// the byte order of the host.
class StataCaserec {
public:
    // Where a variable's value lies in the record and how it is stored.
    struct TField {
        std::uint32_t Offset;
        std::uint32_t Width;
        char Kind; // TStataRelease::NumericKind of the type, 0 for a string
    };

    StataCaserec(const TStataRelease& release, const std::vector<std::uint8_t>& types);

    std::uint32_t RecordLength() const { return static_cast<std::uint32_t>(MBytes.size()); }
    std::uint8_t Type(std::uint32_t variable) const { return MTypes.at(variable - 1); }
    const TField& Field(std::uint32_t variable) const { return MFields.at(variable - 1); }
    // Every numeric field to the release's "." value, every string field to zero bytes.
    void SetMissing();
    // Stores a number by variable N's type: byte, int and long the value
    // rounded down, float as a single, double as it is. Nothing for a string field.
    void SetNumber(std::uint32_t variable, double value) {
        const TField& field = Field(variable);
        StoreNumber(MBytes.data() + field.Offset, field.Kind, value);
    }
    // Copies a text into a string field up to its width, zero-padded; a null text empties it.
    void SetString(std::uint32_t variable, const char* text);

    // SetNumber on a field of numeric kind Kind at At; nothing for kind 0.
    static void StoreNumber(std::uint8_t* at, char kind, double value) {
        switch (kind) {
        case 'b': Store<std::int8_t>(at, static_cast<std::int8_t>(IntegerPart<8>(value))); break;
        case 'i': Store<std::int16_t>(at, static_cast<std::int16_t>(IntegerPart<16>(value))); break;
        case 'l': Store<std::int32_t>(at, static_cast<std::int32_t>(IntegerPart<32>(value))); break;
        case 'f': Store<float>(at, static_cast<float>(value)); break;
        case 'd': Store<double>(at, value); break;
        default: break;
        }
    }

    std::uint8_t* Bytes() { return MBytes.data(); }
    const std::uint8_t* Bytes() const { return MBytes.data(); }

private:
    template <class T>
    static void Store(std::uint8_t* at, T value) {
        std::memcpy(at, &value, sizeof value);
    }

    // The value rounded down and kept within the range of an integer of Bits
    // bits (NaN gives the lowest). Written without floor: it runs for every value.
    template <int Bits>
    static std::int64_t IntegerPart(double value) {
        constexpr double limit = static_cast<double>(std::int64_t(1) << (Bits - 1));
        if (!(value >= -limit))
            return static_cast<std::int64_t>(-limit);
        if (value >= limit)
            return static_cast<std::int64_t>(limit - 1);
        const auto whole = static_cast<std::int64_t>(value); // towards zero
        return static_cast<double>(whole) > value ? whole - 1 : whole;
    }

    void FillMissing();

    const TStataRelease& MRelease;
    std::vector<std::uint8_t> MTypes;
    std::vector<TField> MFields;
    std::vector<std::uint8_t> MBytes;
    std::vector<std::uint8_t> MMissing; // the record of a new case
};

// Writes one Stata data file. Construct it with the variable count, set the
// case count, the variables and their value-label tables, then position each
// case with NextCase and fill its record; Close (or the destructor) writes the
// descriptors, the variable labels, the value-label tables and the final
// header. Every operation answers a result code, 0 on success.
class StataDataset {
public:
    enum TResult {
        OK = 0,
        NotWriting = 4,
        TableExists = 12,
        VariableOutOfRange = 14,
        CaseOutOfRange = 15,
        NoVariables = 16,
        VariableUndefined = 17,
        CaseCountSet = 20,
        // Our own: the file could not be written completely.
        WriteFailed = 1,
    };
    static constexpr std::uint32_t MaxNameLength = 32;
    // The most variables the file's 2-byte count can announce and Stata reads.
    static constexpr std::uint32_t MaxVariables = 32767;

    // Creates the file. A file that cannot be created, or more variables than
    // MaxVariables, leave the writer refusing: a header of 0 variables, nothing written.
    StataDataset(const std::string& fileName, std::uint32_t nvar);
    virtual ~StataDataset();
    StataDataset(const StataDataset&) = delete;
    StataDataset& operator=(const StataDataset&) = delete;

    // The words of a result code, for a message.
    static const char* ResultText(int result);

    // True while the file is being written.
    bool IsWriting() const { return MMode == 1; }
    std::uint32_t VarCount() const { return MNvar; }
    std::uint32_t CaseCount() const { return MNobs; }
    // The longest variable name the file holds.
    std::uint32_t NameLength() const { return MRelease->NameWidth - 1; }
    const TStataRelease& Release() const { return *MRelease; }

    int SetVariable(std::uint32_t n, std::uint8_t type, const char* name, const char* format, const char* label);
    // A value-label table named Name (or "V" and N for an empty name) for variable N.
    int AddValueLabel(std::uint32_t n, const std::string& name, const std::vector<std::int32_t>& values,
                      const std::vector<std::string>& texts);
    int AddLabelTable(const std::string& name, const std::vector<std::int32_t>& values,
                      const std::vector<std::string>& texts);
    int SetCaseCount(std::uint32_t count);
    int GoToCase(std::uint32_t n);
    int NextCase() { return GoToCase(MCurrentCase + 1); }
    // The record of the current case; null before the first case.
    StataCaserec* CaseRecord() { return MCaseRec.get(); }

    // Writes the last case, the descriptors, the variable labels, the
    // expansion fields, the value-label tables and the final header, and
    // closes the file. WriteFailed when the file was never created or any
    // write failed; the writer refuses everything afterwards.
    int Close();
    // The error number of the first failed write, or of the failed creation;
    // 0 when none failed or it is unknown.
    int WriteError() const { return MWriteError; }
    // The position of the first variable without a storage type or a name,
    // which makes the first case VariableUndefined; 0 when every one has both.
    std::uint32_t UndefinedVariable() const;

protected:
    StataDataset(const std::string& fileName, std::uint32_t nvar, const TStataRelease& release);

private:
    struct TLabelTable {
        std::string Name;
        std::vector<std::int32_t> Values;
        std::vector<std::string> Texts;
    };

    void Open(const std::string& fileName, std::uint32_t nvar);
    int CheckVariables() const;
    int WriteCase(std::uint32_t n);
    int ReadCase(std::uint32_t n);
    std::uint64_t DataStart() const;
    void WriteFileHeader();
    void WriteDescriptors();
    void WriteVariableLabels();
    void WriteExpansionFields();
    void WriteLabelTable(const TLabelTable& table);
    // Table names meet in the file's name width without regard to case.
    std::string TableKey(const std::string& name) const;
    void Put(const void* data, std::size_t size);
    void NoteWriteFailure();
    void PutAt(std::uint64_t position, const void* data, std::size_t size);
    void PutText(const std::string& text, std::size_t width);

    const TStataRelease* MRelease;
    int MMode = 2;
    std::uint32_t MNvar = 0;
    std::uint32_t MNobs = 0;
    std::string MTimeStamp;
    std::unique_ptr<StataCaserec> MCaseRec;
    std::vector<std::uint8_t> MTypes;
    std::vector<std::string> MNames;
    std::vector<std::string> MFormats;
    std::vector<std::string> MLabelNames;
    std::vector<std::string> MLabels;
    std::uint32_t MCurrentCase = 0;
    bool MCaseCountSet = false;
    std::uint32_t MCaseCount = 0;
    std::vector<TLabelTable> MTables;
    Utils::THashSet<std::string> MTableKeys; // TableKey of every table in MTables
    static constexpr std::size_t BufferSize = 1 << 20;
    std::unique_ptr<char[]> MBuffer; // the stream's buffer, kept until it is closed
    std::FILE* MFile = nullptr;
    std::uint64_t MFilePosition = 0; // where the stream stands; ~0 when unknown
    bool MWriteFailed = false;
    int MWriteError = 0; // errno of the first failed write
};

inline std::int32_t DateToDays(int day, int month, int year) { return StataDate(day, month, year); }

} // namespace Stata

namespace Stata7 {

// The writer of releases 108 and 110: the argument 6 or 108 means release 108,
// anything else release 110 (the only other layout this writer knows).
class StataDataset : public Stata::StataDataset {
public:
    StataDataset(const std::string& fileName, std::uint32_t nvar, int release);

    static const Stata::TStataRelease& ReleaseOf(int release);
};

} // namespace Stata7
