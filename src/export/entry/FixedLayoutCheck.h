#pragma once

#include <string>

namespace Dravono {
class TDataset;
}

namespace DatasetIO {

// The fixed-column formats write each variable at its source columns. Returns
// the first problem of the dataset's layout (a width or start column not set
// or beyond what a layout can hold, a date not 10 wide, two variables at one
// start column, overlapping columns), or "" when the layout is usable.
std::string CheckFixedFormatLayout(const Dravono::TDataset& dataset);

} // namespace DatasetIO
