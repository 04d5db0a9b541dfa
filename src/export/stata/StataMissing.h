#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KVTstatExport {

// Stata storage types of release 113.
enum TStataType : std::uint8_t {
    STATA_BYTE = 251,
    STATA_INT = 252,
    STATA_LONG = 253,
    STATA_FLOAT = 254,
    STATA_DOUBLE = 255
};

// The value that stands for ".a" ... ".z" (letters A..Z or a..z) in a column of
// the storage type; any other letter gives ".". A type outside 251..255 answers
// as a double column. Float codes are the exact doubles of the singles.
double StataMissingCode(std::uint8_t type, char letter);
// The value of "." in a column of the storage type (a double column for unknown types).
double StataSysMissCode(std::uint8_t type);

// One user-missing value and the extended missing value that replaces it.
struct AZMissRecode {
    double Value;
    std::string Text; // nothing sets it
    char Letter = ' ';
    std::string Label; // UTF-8

    AZMissRecode();
};

// The user-missing values of one variable, each given the next letter of
// ".a" ... ".z" as it is registered. A 27th value and beyond get "." in the file.
class AZmissing {
public:
    // A registered value and the code it is stored as.
    struct TCode {
        double Value;
        double Code;
    };

    void AddRecode(double value, const std::string& label, bool flag = false);
    // The value to store: Value itself when IsMissing is false, else the code of
    // its letter (the first registration of an equal value wins), or "." for a
    // value never registered. Values registered after the first call keep ".".
    double Recode(double value, bool isMissing);
    // Every registered value once, with the code Recode gives it, in the order
    // of registration; like Recode, fixed at the first call.
    const std::vector<TCode>& Codes();
    // What Recode gives a missing value that was never registered: ".".
    double OtherCode() const;

    std::int32_t Count() const { return MCount; }
    const std::vector<AZMissRecode>& GetRecodes() const { return MRecodes; }
    void SetStorageType(std::uint8_t type) { MStorageType = type; }
    std::uint8_t GetStorageType() const { return MStorageType; }

private:
    bool MCodesBuilt = false;
    std::int32_t MCount = 0;
    std::vector<AZMissRecode> MRecodes;
    std::vector<TCode> MCodes; // a few: searched in order
    std::uint8_t MStorageType = 0;
};

} // namespace KVTstatExport
