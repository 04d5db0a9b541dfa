// The texts and alignments of the data grid's cells, for every kind of
// variable, with value labels on and off.

#include "views/grid/GridCellText.h"
#include "StatisticsFixture.h"

#include <gtest/gtest.h>

#include <limits>

using Views::GridCellText;
using Views::GridNumberText;
using Views::TCellAlignment;

namespace {

TEST(GridNumberText, FormatsByStorageTypeAndDecimals) {
    // Rows with D go through decimal formatting. Rows with an integer storage type drop the
    // fraction toward zero whatever the decimals: 2.7 as UINT8 gives "2" and -2.7 as INT64 gives
    // "-2".
    constexpr int D = Dravono::TNumericVar::DOUBLE;
    constexpr double Inf = std::numeric_limits<double>::infinity();
    // NotSet is passed as the decimal count to get the shortest text. 3.0 then gives "3", 3.5
    // gives "3.5", and the separator still applies ("3,5").
    const int NotSet = GetIntMissing();
    // Very large doubles such as 1e20 come out in exponent form with fourteen fractional digits.
    // Decimal counts of -3 and 200 give the plain number text "3.25". Tiny values round to zeros
    // at the given decimals.
    const struct {
        double Value;
        int DataType;
        int Decimals;
        char Separator;
        const char* Text;
    } cases[] = {
        {3.14159, D, 2, '.', "3.14"},
        {3.14159, D, 2, ',', "3,14"},
        {2.675, D, 2, '.', "2.68"}, // rounded on the decimal digits, not the binary value
        {-0.004, D, 2, '.', "0.00"},
        {-1.005, D, 2, '.', "-1.01"},
        {9.999, D, 2, '.', "10.00"},
        {0.5, D, 0, '.', "1"},
        {12, D, 3, '.', "12.000"},
        {0.1234567890123456789, D, 18, '.', "0.123456789012346000"},
        {3.5, D, NotSet, '.', "3.5"},
        {3.0, D, NotSet, '.', "3"},
        {3.5, D, NotSet, ',', "3,5"},
        {1e20, D, 2, '.', "1.00000000000000E+20"},
        {-1.5e100, D, 2, ',', "-1,50000000000000E+100"},
        {1e-5, D, 8, '.', "0.00001000"},
        {1.23456789e-12, D, 2, '.', "0.00"},
        {2.7, Dravono::TNumericVar::UINT8, 0, '.', "2"},
        {-2.7, Dravono::TNumericVar::INT64, 5, '.', "-2"},
        {-9.2e18, Dravono::TNumericVar::INT64, 0, '.', "-9200000000000000000"},
        // Values with no such form come out as their number text.
        {1e300, Dravono::TNumericVar::INT64, 0, '.', "1e+300"},
        {Inf, Dravono::TNumericVar::UINT8, 0, '.', "inf"},
        {-Inf, D, 2, '.', "-inf"},
        {3.25, D, -3, '.', "3.25"},
        {3.25, D, 200, '.', "3.25"},
    };
    // The stream message names the value, type and decimals, so a failing row can be found in the
    // table.
    for (const auto& c : cases)
        EXPECT_EQ(GridNumberText(c.Value, c.DataType, c.Decimals, c.Separator), c.Text)
            << c.Value << " type " << c.DataType << " decimals " << c.Decimals;
    // NaN is kept out of the table. Only "nan" somewhere in its text is required, so any sign or
    // prefix around it is accepted.
    std::string nan = GridNumberText(std::numeric_limits<double>::quiet_NaN(), D, 2);
    EXPECT_NE(nan.find("nan"), std::string::npos) << nan;
}

// An empty subclass, so these tests run on the StatisticsTest fixture under their own suite name.
class GridCellTextTest : public StatisticsTest {};

TEST_F(GridCellTextTest, EveryKindWithLabelsOnAndOff) {
    // Three cases per variable, so every value list below has exactly three entries, one per case.
    TWriterStudy study = OneDataset(3);
    auto& doubles = AddNumeric(study, 1, {3.14159, 1, SM});
    // With two decimals and a label only for 1, case 1 shows "1.00" with labels off and "One" with
    // labels on. 3.14159 has no label and reads "3.14" both ways.
    doubles.Decimals = 2;
    doubles.Categories = CategoriesOf({{"1", "One"}});
    auto& bytes = AddNumeric(study, 2, {2, 5, 0});
    // Under UINT8 storage the value 2 shows as "2", with no decimal part.
    bytes.DataType = Dravono::TNumericVar::UINT8;
    auto& fixed = Data(study).Add(FixedString(3, u"code", 4));
    // Only "ab" has a label, so "x" reads the same with labels on and off.
    fixed.SetValues({"ab", "x", ""});
    fixed.Categories = CategoriesOf({{"ab", "Alpha Beta"}});
    // The non-ASCII text is expected back in the cell unchanged.
    Data(study).Add(DynamicString(4, u"text")).SetValues({"ab", "Grüße", ""});
    // The dates are stored with year only, with year and month, and with a full date. The expected
    // cells show the first as "2001" and the last as "2001-02-03".
    Data(study)
        .Add(Date(5, u"when"))
        .SetValues({StudyWriter::TStoredDate::Of(2001), StudyWriter::TStoredDate::Of(2001, 2),
                    StudyWriter::TStoredDate::Of(2001, 2, 3)});
    // Var and Case in the table below index the returned dataset from 0, while the variables above
    // were added as numbers 1 to 5.
    const Dravono::TDataset& dataset = WriteAndOpen(study);

    // The rows show left alignment for labelled numbers and right alignment for unlabelled ones. A
    // centred "*" is expected for case 2 of the first variable. Every string and date is
    // left-aligned whatever the label setting.
    const struct {
        int Var;
        int Case;
        const char* Off;
        const char* On;
        TCellAlignment OffAlignment;
        TCellAlignment OnAlignment;
    } cases[] = {
        {0, 0, "3.14", "3.14", TCellAlignment::Right, TCellAlignment::Right},
        {0, 1, "1.00", "One", TCellAlignment::Right, TCellAlignment::Left},
        {0, 2, "*", "*", TCellAlignment::Centre, TCellAlignment::Centre},
        {1, 0, "2", "2", TCellAlignment::Right, TCellAlignment::Right},
        {2, 0, "ab", "Alpha Beta", TCellAlignment::Left, TCellAlignment::Left},
        {2, 1, "x", "x", TCellAlignment::Left, TCellAlignment::Left},
        {3, 1, "Grüße", "Grüße", TCellAlignment::Left, TCellAlignment::Left},
        {4, 0, "2001", "2001", TCellAlignment::Left, TCellAlignment::Left},
        {4, 2, "2001-02-03", "2001-02-03", TCellAlignment::Left, TCellAlignment::Left},
    };
    // Each cell is built twice, with labels off and on, and both its text and its alignment are
    // checked.
    for (const auto& c : cases) {
        Views::TGridCell off = GridCellText(dataset, c.Var, c.Case, false);
        Views::TGridCell on = GridCellText(dataset, c.Var, c.Case, true);
        EXPECT_EQ(off.Text, c.Off) << c.Var << "/" << c.Case;
        EXPECT_EQ(on.Text, c.On) << c.Var << "/" << c.Case;
        EXPECT_EQ(off.Alignment, c.OffAlignment) << c.Var << "/" << c.Case;
        EXPECT_EQ(on.Alignment, c.OnAlignment) << c.Var << "/" << c.Case;
    }
    // The header joins the 1-based number passed in with the variable's name. Index 2 is the fixed
    // string "code", shown here as variable 3.
    EXPECT_EQ(Views::GridHeaderText(3, dataset.GetVarAtIndex(2)), "v3 - code");
}

} // namespace
