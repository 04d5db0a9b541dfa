#pragma once

namespace KVTstatExport {

// True for a word Stata reserves (_all, _b, byte, _coef, _cons, double, float,
// if, in, int, long, _n, _pi, _pred, _rc, _se, _skip, using, with, e, and the
// string types str1 to str244 and strL), compared without regard to case.
bool IsStataReservedWord(const char* name);

} // namespace KVTstatExport
