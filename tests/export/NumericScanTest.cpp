// The range scan of numeric variables that the writers choosing storage types
// use, over every storage type: whole numbers are scanned as the file stores
// them (user-missing ones left out per distinct byte code), other values decoded.
#include "export/NumericScan.h"
#include "ExportFixture.h"
#include "kvtstat/Codes.h"

#include <cmath>

using namespace KVTstat;

namespace {

const double Miss = SysMissValue;
// Written as -2147483647 - 1 because the literal 2147483648 does not fit in an int, so negating it
// would give a wider type rather than the int minimum.
const int Low32 = -2147483647 - 1;
const int High32 = 2147483646; // the largest value that is not the missing code

TNewVarInfo IntegerVar(const std::string& name, int min, int max) {
    TNewVarInfo info(TNewVarInfo::IntegerNumeric, name);
    info.Min = min;
    info.Max = max;
    return info;
}

} // namespace

TEST(NumericScan, RangesOfEveryStorageTypeLeaveOutMissingValues) {
    struct Case {
        TNewVarInfo info;
        int type;
        std::vector<double> values;
        // An empty TMissing leaves every value but Miss valid.
        TMissing missing; // slot 0
        bool skipUserMissing;
        double min;
        double max;
        bool fractional;
    };
    const TMissing none;
    // Worked rows: u4le drops 10 (LESS_EQUAL 10), giving 17 to 24; i32ge drops High32, 7 and 8
    // (GREATER_EQUAL 7), leaving -1 alone; u8all, with nothing valid, expects Miss for both ends;
    // u8keep, not skipping user-missing, keeps 254.
    const Case cases[] = {
        {IntegerVar("u4", 10, 24), UINT4, {17, 10, Miss, 24}, none, true, 10, 24, false},
        {IntegerVar("u4le", 10, 24), UINT4, {17, 10, Miss, 24}, {LESS_EQUAL, 10}, true, 17, 24, false},
        {IntegerVar("u8", -100, 100), UINT8, {5, -7, Miss, 90}, none, true, -7, 90, false},
        {IntegerVar("u8ge", -100, 100), UINT8, {5, -7, Miss, 90}, {GREATER_EQUAL, 50}, true, -7, 5, false},
        {IntegerVar("u8all", 0, 254), UINT8, {Miss, Miss, Miss, Miss}, none, true, Miss, Miss, false},
        {IntegerVar("u8skip", 0, 254), UINT8, {3, 99, 254, 0}, {DISCRETE, 254}, true, 0, 99, false},
        {IntegerVar("u8keep", 0, 254), UINT8, {3, 99, 254, 0}, {DISCRETE, 254}, false, 0, 254, false},
        {IntegerVar("u16", -100, 65434), UINT16, {65434, Miss, -100, 7}, none, true, -100, 65434, false},
        {IntegerVar("i32", Low32, High32), INT32, {-1, High32, Miss, Low32}, none, true, Low32, High32, false},
        {IntegerVar("i32ge", Low32, High32), INT32, {-1, High32, 7, 8}, {GREATER_EQUAL, 7}, true, -1, -1, false},
        {{TNewVarInfo::FloatNumeric, "f64"}, FLOAT64, {0.5, -2, Miss, NAN}, none, true, -2, 0.5, true},
    };
    TNewVarInfoList list;
    for (const Case& c : cases)
        list.push_back(c.info);
    // Four cases per variable, matching each four-value row; the same count goes to
    // ScanNumericValues below.
    TDatasetFile file(4, list);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.info.Name);
        TNumericVariable& variable = *file->GetNumericVariable(static_cast<int>(i));
        ASSERT_EQ(variable.GetDataType(), c.type);
        variable.SetValues(c.values);
        variable.SetMissing(0, c.missing);
        const KVTstatExport::TNumericScan scan = KVTstatExport::ScanNumericValues(variable, 4, c.skipUserMissing);
        EXPECT_EQ(scan.Min, c.min);
        EXPECT_EQ(scan.Max, c.max);
        // Both fractional flags are expected true only for f64, whose 0.5 is not whole.
        EXPECT_EQ(scan.FractionalValid, c.fractional);
        EXPECT_EQ(scan.FractionalAny, c.fractional);
    }
}
