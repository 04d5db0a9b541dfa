#include "platform/spssio/SegmentNames.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <set>

namespace spssio {

namespace {

constexpr std::int32_t VariableRecord = 2;
constexpr std::size_t NameOffset = 24; // in a variable record, after six 32-bit fields
constexpr std::size_t NameSize = 8;

std::int32_t Int32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return static_cast<std::int32_t>(value);
}

std::string UpperName(const std::string& bytes, std::size_t at) {
    std::string name = bytes.substr(at, NameSize);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A name of the form "SEG" and five base-36 digits that no record has.
std::string FreshName(std::set<std::string>& used, unsigned& counter) {
    static const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (;;) {
        std::string name = "SEG";
        unsigned n = counter++;
        for (int i = 0; i < 5; ++i, n /= 36)
            name.insert(3, 1, Digits[n % 36]);
        if (used.insert(name).second)
            return name;
    }
}

} // namespace

void TSegmentNames::Take(const char* data, std::size_t length, std::string& out) {
    if (MPassing) {
        out.append(data, length);
        return;
    }
    MHeld.append(data, length);
    if (Complete()) {
        out += MHeld;
        MHeld.clear();
        MPassing = true;
    }
}

void TSegmentNames::Finish(std::string& out) {
    out += MHeld;
    MHeld.clear();
    MPassing = true;
}

bool TSegmentNames::Complete() {
    for (;;) {
        const std::size_t at = MAt;
        if (MHeld.size() < at + 4)
            return false;
        if (Int32At(MHeld, at) != VariableRecord)
            break;
        if (MHeld.size() < at + NameOffset + NameSize + 4)
            return false;
        const std::int32_t type = Int32At(MHeld, at + 4);
        const bool labelled = Int32At(MHeld, at + 8) != 0;
        const std::int32_t missing = Int32At(MHeld, at + 12);
        std::size_t end = at + NameOffset + NameSize;
        if (labelled) {
            const auto labelLength = static_cast<std::uint32_t>(Int32At(MHeld, end));
            end += 4 + (labelLength + 3) / 4 * 4;
        }
        end += 8 * static_cast<std::size_t>(missing < 0 ? -static_cast<std::int64_t>(missing) : missing);
        if (MHeld.size() < end)
            return false;
        // A record of type -1 continues the string of the record before it.
        if (type != -1) {
            if (MVariable < MSegments.size() && MSegment >= MSegments[MVariable]) {
                ++MVariable;
                MSegment = 0;
            }
            MNames.push_back({at + NameOffset, MSegment > 0});
            ++MSegment;
        }
        MAt = end;
    }
    Rename();
    return true;
}

void TSegmentNames::Rename() {
    std::set<std::string> used;
    std::multiset<std::string> all;
    for (const TName& name : MNames) {
        used.insert(UpperName(MHeld, name.At));
        all.insert(UpperName(MHeld, name.At));
    }
    unsigned counter = 0;
    for (const TName& name : MNames) {
        const std::string current = UpperName(MHeld, name.At);
        if (!name.LaterSegment || all.count(current) < 2)
            continue;
        all.erase(all.find(current));
        const std::string fresh = FreshName(used, counter);
        std::memcpy(&MHeld[name.At], fresh.data(), NameSize);
    }
    MNames.clear();
}

} // namespace spssio
