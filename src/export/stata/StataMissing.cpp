/*
 * Maps user-missing values to Stata missing codes. StataMissingCode turns a letter into the stored
 * value for a storage type. AZmissing hands out letters in registration order, then, at the first
 * Codes call, freezes a list of value-to-code pairs without duplicates. Recode and the writer's
 * case plan both read that list.
 */
#include "export/stata/StataMissing.h"

#include "kvtstat/Module.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace KVTstatExport {

namespace {

// 1 for "a"/"A" ... 26 for "z"/"Z"; 0 for "." and any other character.
int LetterIndex(char letter) {
    if (letter >= 'A' && letter <= 'Z')
        return letter - 'A' + 1;
    if (letter >= 'a' && letter <= 'z')
        return letter - 'a' + 1;
    return 0;
}

// K 0 is "." and 1 to 26 are the letters. Integer types add K to a base, so a byte column stores
// letter C as 101 + 3 = 104; float and double step their bit pattern by K.
double Code(std::uint8_t type, int k) {
    switch (type) {
    case STATA_BYTE: return 101 + k;
    case STATA_INT: return 32741 + k;
    case STATA_LONG: return 2147483621.0 + k;
    case STATA_FLOAT:
        return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(0x7F000000u + k * 0x800u)));
    default: return std::bit_cast<double>(static_cast<std::uint64_t>(0x7FE0000000000000ull + k * 0x10000000000ull));
    }
}

} // namespace

double StataMissingCode(std::uint8_t type, char letter) { return Code(type, LetterIndex(letter)); }

double StataSysMissCode(std::uint8_t type) { return Code(type, 0); }

AZMissRecode::AZMissRecode() : Value(KVTstat::SysMissValue) {}

void AZmissing::AddRecode(double value, const std::string& label, bool) {
    AZMissRecode recode;
    recode.Value = value;
    recode.Label = label;
    // Past "Z" the letters would run on into "a".."z" and reuse codes; those values get ".".
    recode.Letter = MCount < 26 ? static_cast<char>('A' + MCount) : '.';
    MRecodes.push_back(recode);
    ++MCount;
}

const std::vector<AZmissing::TCode>& AZmissing::Codes() {
    if (!MCodesBuilt) {
        for (const AZMissRecode& recode : MRecodes) {
            // Equal values keep the code of their first letter, and later duplicates add no entry.
            const bool known = std::any_of(MCodes.begin(), MCodes.end(),
                                           [&](const TCode& code) { return code.Value == recode.Value; });
            if (!known)
                MCodes.push_back({recode.Value, StataMissingCode(MStorageType, recode.Letter)});
        }
        MCodesBuilt = true;
    }
    return MCodes;
}

double AZmissing::Recode(double value, bool isMissing) {
    // Codes is called even for a non-missing value, so the first Recode of any value fixes the
    // table.
    const std::vector<TCode>& codes = Codes();
    if (!isMissing)
        return value;
    for (const TCode& code : codes)
        if (code.Value == value)
            return code.Code;
    return OtherCode();
}

double AZmissing::OtherCode() const { return StataSysMissCode(MStorageType); }

} // namespace KVTstatExport
