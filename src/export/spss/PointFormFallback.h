#pragma once

#include "export/spss/PortableLevels.h"
#include "export/spss/PortableText.h"

namespace KVTstatExport {

// The text of a value no text of which both ways of reading take back: the
// point form of a mantissa of up to 13 digits that readers adding up the
// fraction take back, of the 65 nearest at each count of digits, the fewest
// digits and nearest first; else of the nearest mantissa of the fewest
// digits. A level is walked only where some double times its point forms'
// power of 30 is the value, and only over the mantissas whose point forms
// can read as such a double.
TForm PointFormFallback(const TLevels& levels);

} // namespace KVTstatExport
