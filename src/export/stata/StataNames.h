#pragma once

namespace KVTstatExport {

// True for a word Stata reserves (_all, _b, byte, _coef, _cons, double, float,
// if, in, int, long, _n, _pi, _pred, _rc, _se, _skip, using, with, e),
// compared without regard to case.
bool IsStataReservedWord(const char* name);

} // namespace KVTstatExport
