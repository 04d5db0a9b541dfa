#include "export/NameRepair.h"

#include "export/Export.h"

#include <cstring>
#include <string>

namespace KVTstatExport {

namespace {

constexpr int MaxAttempts = 99999;

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsIn(unsigned char c, const char* extra) { return c != 0 && extra && std::strchr(extra, c) != nullptr; }

} // namespace

void MakeNamesLegal(EXPORT& exporter, TReservedWordTest test, std::uint32_t maxLength, const char* firstExtra,
                    const char* otherExtra, char firstReplacement, char otherReplacement) {
    const std::uint32_t count = exporter.VarCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        if (exporter.SetCurrent(i) != 0)
            break;
        VarDesc& desc = exporter.CurrentDesc();
        std::string name = desc.Name;
        if (name.empty())
            name = "v" + std::to_string(i);
        if (test && test(name.c_str()))
            name.insert(name.begin(), firstReplacement);
        if (!IsAsciiLetter(static_cast<unsigned char>(name[0])) &&
            !IsIn(static_cast<unsigned char>(name[0]), firstExtra))
            name[0] = firstReplacement;
        for (std::size_t k = 1; k < name.size(); ++k) {
            const auto c = static_cast<unsigned char>(name[k]);
            if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && !IsIn(c, otherExtra))
                name[k] = otherReplacement;
        }
        if (name.size() > maxLength)
            name.resize(maxLength);
        desc.SetName(name);

        std::size_t base = desc.Name.size();
        for (int k = 1; k <= MaxAttempts && !exporter.IsNameUnique(i); ++k) {
            const std::string suffix = std::to_string(k);
            if (suffix.size() + base - 1 >= maxLength && base > 1)
                --base;
            std::string candidate = desc.Name.substr(0, base) + suffix;
            if (candidate.size() > maxLength)
                candidate.resize(maxLength);
            desc.SetName(candidate);
        }
    }
}

} // namespace KVTstatExport
