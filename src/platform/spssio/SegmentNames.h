#pragma once

#include <array>
#include <vector>

namespace spssio {

// The name of one variable record: 8 bytes, upper case, padded with blanks.
struct TRecordName {
    std::array<char, 8> Bytes;
    bool LaterSegment; // names the second or a later segment of a long string
};

// A string wider than 255 bytes is stored as segments of 252 bytes, each a
// variable record of its own, named after the first by a stem and one
// character counting modulo 36. So a string of more than 36 segments (about
// 9 KB), or two long strings of the same stem, name a segment twice, which
// readers refuse or rename. This gives every repeated segment name, but the
// last of its kind, a new one of the form "SEG" and five base-36 digits that
// no record uses. The first segment's name is the variable's, which other
// records name, and never changes. Ends with Shell::TStopRequest at a
// request to stop.
void RenameRepeatedSegments(std::vector<TRecordName>& names);

} // namespace spssio
