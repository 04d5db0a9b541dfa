/*
 * Gives each repeated name of a later long-string segment a fresh one. The first pass collects
 * every name and counts how many records share it. The second pass renames later segments while
 * their name is still shared, drawing new names from the "SEG" series.
 */
#include "platform/spssio/SegmentNames.h"

#include "foundation/StopRequest.h"
#include "platform/spssio/NameSeries.h"

#include <map>
#include <set>
#include <string>

namespace spssio {

namespace {

std::string Text(const TRecordName& name) { return std::string(name.Bytes.data(), name.Bytes.size()); }

// The next name of the series that no record has.
std::string FreshName(std::set<std::string>& used, TNameSeries& series) {
    for (;;) {
        std::string name = series.Next();
        // A name counts as fresh only if no record and no earlier rename uses it, and inserting it
        // reserves it for later calls. For example, with [B later, B later], the count is 2, so
        // the first is renamed and the count drops to 1; the second keeps B.
        if (used.insert(name).second)
            return name;
    }
}

} // namespace

void RenameRepeatedSegments(std::vector<TRecordName>& names) {
    std::set<std::string> used;
    std::map<std::string, int> uses; // how often each name is still to come
    for (const TRecordName& name : names) {
        Shell::CheckStop();
        used.insert(Text(name));
        ++uses[Text(name)];
    }
    TNameSeries series("SEG");
    for (TRecordName& name : names) {
        Shell::CheckStop();
        int& left = uses[Text(name)];
        if (!name.LaterSegment || left < 2)
            continue;
        --left;
        const std::string fresh = FreshName(used, series);
        std::copy(fresh.begin(), fresh.end(), name.Bytes.begin());
    }
}

} // namespace spssio
