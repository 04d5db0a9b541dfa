#pragma once

// The texts of the data grid: what each cell of a dataset's grid shows and
// where in the cell it stands. Plain C++, so that tools print exactly what
// the reader's grid shows.

#include <string>

namespace Dravono {
class TDataset;
class TVariable;
} // namespace Dravono

namespace Views {

// Left and right texts stand a few pixels off the cell's edge; a centred
// text fills the cell.
enum class TCellAlignment { Left, Centre, Right };

struct TGridCell {
    std::string Text;
    TCellAlignment Alignment = TCellAlignment::Left;
};

// The header of the variable in grid column Column (from 1): "v3 - age".
std::string GridHeaderText(int Column, const Dravono::TVariable& Variable);

// The cell of the case at CaseIndex (from 0) of the variable at VarIndex
// (from 0). With ViewLabels a numeric or fixed-string value that has a value
// label shows the label; dynamic strings and dates never do. A system-missing
// number is a centred "*"; other numbers stand right-aligned, written with
// DecimalSeparator where they have decimals.
TGridCell GridCellText(const Dravono::TDataset& Dataset, int VarIndex, int CaseIndex, bool ViewLabels,
                       char DecimalSeparator = '.');

// A number as a numeric variable of the given storage data type and decimals
// shows it: DOUBLE storage with set decimals as fixed-point text with that
// many decimals (15 significant digits at most, scientific notation beyond
// 15 integer digits); DOUBLE storage without decimals as the usual number
// text; any other storage as the value truncated toward zero. Values that
// have no such form (non-finite, beyond the 64-bit range, decimals outside
// 0..18) are shown as the usual number text.
std::string GridNumberText(double Value, int DataType, int Decimals, char DecimalSeparator = '.');

} // namespace Views
