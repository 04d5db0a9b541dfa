#pragma once

#include <string>
#include <utility>
#include <vector>

namespace KVTstat {

// The description of one variable to add to a dataset.
struct TNewVarInfo {
    enum TKind : int {
        IntegerNumeric = 0, // numeric with an integer range Min..Max
        FloatNumeric = 1,
        FixedString = 2,
        DynamicString = 3,
        Date = 4,
    };

    TNewVarInfo() = default;
    TNewVarInfo(int kind, std::string name) : Kind(kind), Name(std::move(name)) {}
    // A fixed string of that length.
    TNewVarInfo(std::string name, int fixedStringLength)
        : Kind(FixedString), Name(std::move(name)), FixedStringLength(fixedStringLength) {}

    int Kind = FloatNumeric;
    // Empty: the dataset generates a name.
    std::string Name;
    // Ends of the integer range; 2147483647 when not given.
    int Min = 2147483647;
    int Max = 2147483647;
    // Fixed strings only: the characters of a value, 1 to 255, and the bytes
    // each value takes in the file, from the length to 4 x the length (UTF-8
    // needs up to 4 bytes a character); 0 for the length, one byte a character.
    int FixedStringLength = 0;
    int FixedStringBytes = 0;
};

using TNewVarInfoList = std::vector<TNewVarInfo>;

// The data type code that stores the values of a new variable; Base receives
// the value that the integer types add to every stored value.
int ChooseDataType(TNewVarInfo info, int& base);

} // namespace KVTstat
