#pragma once

#include <cstdint>

namespace KVTstatExport {

class EXPORT;

// Answers true for a reserved word of a target format.
using TReservedWordTest = bool (*)(const char* name);

// Makes the name of every description of the export legal and unique for a
// target format, in description order:
//  - an empty name becomes "v" and the description's number;
//  - a reserved word (Test, may be null) gets FirstReplacement in front;
//  - a first character that is not an ASCII letter or in FirstExtra becomes
//    FirstReplacement, a later one that is not an ASCII letter, digit or in
//    OtherExtra becomes OtherReplacement (bytes from 0x80 never qualify);
//  - the name is cut to MaxLength and stored trimmed;
//  - while another description has the same name regardless of case, the name
//    becomes its first characters plus 1, 2, ..., shortened so that the
//    number fits into MaxLength; numbers beyond 99999 only where all below
//    are taken, so that the names stay unique.
// A name is tested against descriptions not yet repaired as they stand.
// The cost per description is bounded whatever the names; a request to stop
// ends the repair with Shell::TStopRequest.
void MakeNamesLegal(EXPORT& exporter, TReservedWordTest test, std::uint32_t maxLength, const char* firstExtra,
                    const char* otherExtra, char firstReplacement, char otherReplacement);

} // namespace KVTstatExport
