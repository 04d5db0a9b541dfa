#include "platform/spssio/SegmentNames.h"

#include <map>
#include <set>
#include <string>

namespace spssio {

namespace {

std::string Text(const TRecordName& name) { return std::string(name.Bytes.data(), name.Bytes.size()); }

// A name of the form "SEG" and five base-36 digits that no record has.
std::string FreshName(std::set<std::string>& used, unsigned& counter) {
    static const char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (;;) {
        std::string name = "SEG00000";
        unsigned n = counter++;
        for (int i = 7; i >= 3; --i, n /= 36)
            name[static_cast<std::size_t>(i)] = Digits[n % 36];
        if (used.insert(name).second)
            return name;
    }
}

} // namespace

void RenameRepeatedSegments(std::vector<TRecordName>& names) {
    std::set<std::string> used;
    std::map<std::string, int> uses; // how often each name is still to come
    for (const TRecordName& name : names) {
        used.insert(Text(name));
        ++uses[Text(name)];
    }
    unsigned counter = 0;
    for (TRecordName& name : names) {
        int& left = uses[Text(name)];
        if (!name.LaterSegment || left < 2)
            continue;
        --left;
        const std::string fresh = FreshName(used, counter);
        std::copy(fresh.begin(), fresh.end(), name.Bytes.begin());
    }
}

} // namespace spssio
