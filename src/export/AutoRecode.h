#pragma once

#include "kvtstat/variables/Categories.h"

#include <cstdint>
#include <set>
#include <string>

namespace KVTstatExport {

// One text of an automatic recode and the code it received.
struct ARValue {
    explicit ARValue(std::string text) : Text(std::move(text)) {}

    // Sets the code once; later calls keep the first code.
    void SetCode(std::int32_t code) const {
        if (!HasCode) {
            Code = code;
            HasCode = true;
        }
    }

    // The code is not part of the ordering, so it may change inside a set.
    mutable std::int32_t Code = -1;
    mutable bool HasCode = false;
    std::string Text; // UTF-8
};

// Orders texts byte by byte, a shorter prefix first: "B" < "a" < "ab".
struct ARValueLess {
    bool operator()(const ARValue& a, const ARValue& b) const { return a.Text < b.Text; }
};

// The automatic recode of a string variable's values into the numeric codes
// 1, 2, 3 ... in byte order of the texts. Codes are given once, on the first
// lookup; texts added afterwards stay without a code.
class AutoRecode {
public:
    // Inserts the text without a code; a present text is not added twice.
    void Add(const std::string& text);
    void AssignCodes();
    // The code of the text, or -1 when it has none.
    std::int32_t Lookup(const std::string& text);
    // One category per text in code order: the code as value, the text
    // (converted to UTF-8) as label. Labels are cut to 255 characters.
    KVTstat::TCategories ToCategories();

    int Count() const { return static_cast<int>(MValues.size()); }
    bool IsEmpty() const { return MValues.empty(); }
    bool IsAssigned() const { return MAssigned; }
    std::int32_t GetFirstCode() const { return MFirstCode; }
    const std::set<ARValue, ARValueLess>& GetValues() const { return MValues; }

private:
    bool MAssigned = false;
    std::int32_t MFirstCode = 1;
    std::set<ARValue, ARValueLess> MValues;
};

} // namespace KVTstatExport
