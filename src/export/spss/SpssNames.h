#pragma once

#include <string>

namespace KVTstatExport {

// True for a word SPSS reserves as a keyword (ALL, AND, BY, EQ, GE, GT, LE,
// LT, NE, NOT, OR, TO, WITH), compared without regard to case.
bool IsSpssReservedWord(const char* name);

// True for a name that PSPP reads as a command of its own where it is the
// first word of a line, also on a line that continues a command: COMMENT from
// its first four letters, DOCUMENT from three, DEFINE (any case). The commands
// then lose everything from that line on. A command file never starts a line
// with such a name.
bool StartsSpssCommand(const std::string& name);

} // namespace KVTstatExport
