#pragma once

namespace KVTstatExport {

// True for a word SPSS reserves as a keyword (ALL, AND, BY, EQ, GE, GT, LE,
// LT, NE, NOT, OR, TO, WITH), compared without regard to case.
bool IsSpssReservedWord(const char* name);

} // namespace KVTstatExport
