#pragma once

#include "export/spss/PortableLevels.h"
#include "export/spss/PortableText.h"

namespace KVTstatExport {

// The shortest text of the mantissas nearest the value at each level that
// both ways of reading in doubles take back, the fewest digits and the
// nearest first among texts as short; its Length is 0 where there is none.
// A level's walk asks each group of 30 mantissas (one mantissa over 30) at
// its ends whether any of it reads back, and visits only those that do, so
// that a level none of whose mantissas reads back costs a look or two a
// group, not one a mantissa.
TForm ShortestReadBack(const TLevels& levels);

} // namespace KVTstatExport
