/*
 * Picks the stored data type for a new variable. Fixed kinds map straight to one type, and an
 * integer range gets the narrowest slot that holds it. An unset end gives FLOAT64.
 */
#include "kvtstat/variables/NewVarInfo.h"

#include "foundation/Shell.h"
#include "kvtstat/Codes.h"
#include "kvtstat/Module.h"

#include <utility>

namespace KVTstat {

int ChooseDataType(TNewVarInfo info, int& base) {
    base = 0;
    switch (info.Kind) {
    case TNewVarInfo::FloatNumeric: return FLOAT64;
    case TNewVarInfo::FixedString: return FIXED_STRING;
    case TNewVarInfo::DynamicString: return DYNAMIC_STRING;
    case TNewVarInfo::Date: return DATE;
    case TNewVarInfo::IntegerNumeric: break;
    default: DRV_ASSERT(false);
    }
    if (IsIntNotSet(info.Min) || IsIntNotSet(info.Max))
        return FLOAT64;
    if (info.Max < info.Min)
        std::swap(info.Min, info.Max);
    // The top value of each width is that width's missing code.
    double range = static_cast<double>(info.Max) - static_cast<double>(info.Min);
    if (range > 65534)
        return INT32;
    // This is set only after the INT32 return, so INT32 keeps base 0. For example, Min 3 and Max
    // 17 give range 14, so the type is UINT4 with base 3, and the codes run 0..14.
    base = info.Min;
    if (range <= 14)
        return UINT4;
    if (range <= 254)
        return UINT8;
    return UINT16;
}

} // namespace KVTstat
