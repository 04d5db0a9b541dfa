// The numeric variable: its definition fields and its case values in every storage type.
#include "VariablesFixture.h"
#include "kvtstat/variables/NumericVariableImpl.h"
#include "kvtstat/variables/StoredRun.h"

#include <cmath>
#include <limits>

using namespace KVTstat;

namespace {

// Shorthand for the system-missing value used throughout this file.
const double Miss = SysMissValue;

// Each byte becomes two upper-case hex digits, high half first, so byte 0xFE becomes "FE".
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

// The values of cases First..Last through the stored run, copied slot by slot
// and decoded, as a wide export reads them.
std::vector<double> StoredValues(const TNumericVariable& variable, int first, int last) {
    TStoredRun run;
    variable.GetStoredRun(first, last, run);
    const int count = last - first + 1;
    // Each case gets an 8-byte slot, wide enough for the largest storage type, FLOAT64.
    std::vector<unsigned char> slots(static_cast<std::size_t>(count) * 8);
    run.CopySlots(first, count, slots.data(), 8);
    std::vector<double> values;
    for (int k = 0; k < count; ++k)
        values.push_back(TStoredRun::Decode(run.DataType, run.Base, slots.data() + k * 8));
    return values;
}

} // namespace

TEST(KVTstatNumericValues, EveryStorageTypeRoundTripsItsExtremesAndMissingCode) {
    struct Case {
        TNewVarInfo info;
        int type;
        std::vector<double> values;
        std::string stored; // the case-data block in hex
    };
    const double lowest = std::numeric_limits<double>::lowest();
    // Stored values are value minus base, with the top code reserved for missing. For u4, base 10
    // gives 10→0, 24→E, Miss→F and 17→7, packed two to a byte with the first case in the high
    // half, hence 0E F7. For u8b, base -100 gives 00, C8, FF and 64. UINT16 and INT32 are
    // little-endian, and INT32 stores Miss as 2147483647, the not-set marker.
    const Case cases[] = {
        {IntVar("u4", 10, 24), UINT4, {10, 24, Miss, 17}, "0EF7"},
        {IntVar("u8", 0, 254), UINT8, {0, 254, Miss, 1}, "00FEFF01"},
        {IntVar("u8b", -100, 100), UINT8, {-100, 100, Miss, 0}, "00C8FF64"},
        {IntVar("u16", 0, 65534), UINT16, {65534, 0, Miss, 7}, "FEFF0000FFFF0700"},
        {IntVar("i32", 0, 65535), INT32, {-2147483648.0, 2147483646, Miss, -1},
         "00000080FEFFFF7FFFFFFF7FFFFFFFFF"},
        {FloatVar("f64"), FLOAT64, {0.5, -2, Miss, lowest},
         "000000000000E03F" "00000000000000C0" "FFFFFFFFFFFFEF7F" "FFFFFFFFFFFFEFFF"},
    };
    TTempFolder folder;
    TNewVarInfoList list;
    for (const auto& c : cases)
        list.push_back(c.info);
    // Twice: written case by case through the window, and as one run.
    for (bool asRun : {false, true}) {
        std::string path = folder.Path(asRun ? "run.KVTstat" : "single.KVTstat");
        {
            // Closing at the end of this block completes the file before StoredCaseData reads its
            // bytes.
            TDataset dataset(path, 1);
            ASSERT_TRUE(dataset.AddCases(4, false));
            ASSERT_TRUE(dataset.AddVariables(list, false));
            for (int i = 0; i < 6; ++i) {
                TNumericVariable& variable = *dataset.GetNumericVariable(i);
                // The type comes from ChooseDataType applied to each IntVar range, as the expected
                // column lists.
                EXPECT_EQ(variable.GetNumericImpl().GetDataType(), cases[i].type);
                if (asRun)
                    variable.SetValues(cases[i].values);
                else
                    for (int k = 0; k < 4; ++k)
                        variable.SetValue(k, cases[i].values[k]);
            }
        }
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Hex(StoredCaseData(path, i)), cases[i].stored) << cases[i].info.Name;
        // The true argument opens the file read-only, the mode that refuses changes in the
        // definition tests below.
        TDataset reopened(path, true);
        for (int i = 0; i < 6; ++i) {
            const TNumericVariable& variable = *reopened.GetNumericVariable(i);
            std::vector<double> run;
            // Both bounds are inclusive, so 0..3 yields four values.
            variable.GetValues(0, 3, run);
            EXPECT_EQ(run, cases[i].values) << cases[i].info.Name;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(variable.GetValue(k), cases[i].values[k]) << cases[i].info.Name << " case " << k;
            // Stored runs from every first case, odd ones inside a UINT4 byte too.
            for (int first = 0; first < 4; ++first)
                EXPECT_EQ(StoredValues(variable, first, 3),
                          std::vector<double>(cases[i].values.begin() + first, cases[i].values.end()))
                    << cases[i].info.Name << " from case " << first;
        }
    }
}

TEST(KVTstatNumericValues, ValuesTheStorageTypeCannotHoldAreRefused) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "refuse.KVTstat", 4,
                                   {IntVar("u4", 10, 24), IntVar("u8", 0, 254), IntVar("i32", 0, 70000)});
    TDataset dataset(path, false);
    struct Case {
        int variable;
        double value;
        std::string message;
    };
    // The allowed range is Min..Max, so 25 and 9 are refused for u4 (10..24). UINT8 (0..254)
    // refuses 255, its missing code. INT32 refuses 2147483647, its not-set marker. A fractional
    // value or NaN gets the floating-point message, while infinity counts as out of range.
    // VarIndex is written 1-based.
    const Case cases[] = {
        {0, 25, "Value(25) out of range. VarIndex=V1."},
        {0, 9, "Value(9) out of range. VarIndex=V1."},
        {0, 9.5, "Cannot store a floating point value in an integer variable. VarIndex=V1."},
        {1, 255, "Value(255) out of range. VarIndex=V2."},
        {1, -1, "Value(-1) out of range. VarIndex=V2."},
        {2, 2147483647, "Value(2147483647) out of range. VarIndex=V3."},
        {2, -2147483649.0, "Value(-2147483649) out of range. VarIndex=V3."},
        {2, std::nan(""), "Cannot store a floating point value in an integer variable. VarIndex=V3."},
        {2, std::numeric_limits<double>::infinity(), "Value(inf) out of range. VarIndex=V3."},
    };
    for (const auto& c : cases) {
        TNumericVariable& variable = *dataset.GetNumericVariable(c.variable);
        // Each case starts from a known state. Variable 0 gets 11 because 1 lies outside its range
        // of 10..24.
        variable.SetValues({1e0 * (c.variable == 0 ? 11 : 1), Miss, Miss, Miss});
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValue(1, c.value); }), c.message);
        // A run with one bad value writes none of it.
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValues(0, {c.variable == 0 ? 12.0 : 2.0, c.value}); }),
                  c.message);
        std::vector<double> values;
        variable.GetValues(0, 1, values);
        // Case 1 is still missing and case 0 keeps its old value, so neither the single write nor
        // the partial run changed anything.
        EXPECT_EQ(values, (std::vector<double>{c.variable == 0 ? 11.0 : 1.0, Miss})) << c.message;
    }
    TNumericVariable& variable = *dataset.GetNumericVariable(0);
    // A run of two starting at case 3 would need case 4, but the valid cases here are 0..3.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValues(3, {11, 12}); }), "Tried to write past last case.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValue(4, 11); }), "Index(4) out of bounds.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.GetValue(-1); }), "Index(-1) out of bounds.");
    std::vector<double> values;
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.GetValues(0, 4, values); }), "Index(4) out of bounds.");
    // An empty run at the last case is accepted, yet at 4 it is refused, so the start index is
    // checked even when nothing is written.
    EXPECT_NO_THROW(variable.SetValues(3, {}));
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValues(4, {}); }), "Index(4) out of bounds.");
}

TEST(KVTstatNumericValues, HalfByteNeighboursKeepTheirValues) {
    TTempFolder folder;
    // The range 0..14 gives UINT4 with base 0, so each value is stored as itself, one per half
    // byte.
    std::string path = MakeDataset(folder, "nibbles.KVTstat", 5, {IntVar("n", 0, 14)});
    {
        TDataset dataset(path, false);
        TNumericVariable& n = *dataset.GetNumericVariable(0);
        n.SetValues({1, 2, 3, 4, 5});
        n.SetValue(3, 9);
        EXPECT_EQ(n.GetValue(2), 3);
        n.SetValues(1, {7, 8});
        std::vector<double> values;
        // Reversed bounds are swapped and still return the values in ascending case order.
        n.GetValues(4, 0, values); // reversed bounds read the same range
        EXPECT_EQ(values, (std::vector<double>{1, 7, 8, 9, 5}));
    }
    // The values 1,7,8,9,5 pack as 17 89 50. The half byte after the odd fifth case stays 0.
    EXPECT_EQ(Hex(StoredCaseData(path, 0).substr(0, 3)), "178950");
}

TEST(KVTstatNumericValues, WindowsMoveAndWriteBackAcrossBlocks) {
    TTempFolder folder;
    // Three full 6144-case blocks plus 11 more, so the last block is partial.
    const int cases = 3 * 6144 + 11;
    std::string path = MakeDataset(folder, "window.KVTstat", cases, {IntVar("u16", 0, 60000), IntVar("u4", 0, 14)});
    {
        TDataset dataset(path, false);
        for (int v = 0; v < 2; ++v) {
            TNumericVariable& variable = *dataset.GetNumericVariable(v);
            // Backwards and interleaved with reads, so that every write moves the window.
            for (int k = cases - 1; k >= 0; --k) {
                // The values stay inside each range: u16 (0..60000) gets k mod 60001, and u4
                // (0..14) gets k mod 15.
                variable.SetValue(k, k % (v == 0 ? 60001 : 15));
                // The read 6500 cases ahead lies in another block, so the window has to move away
                // from unsaved writes and then come back.
                if (k % 6000 == 0 && k + 6500 < cases) {
                    EXPECT_EQ(variable.GetValue(k + 6500), (k + 6500) % (v == 0 ? 60001 : 15));
                }
            }
        }
        // The state is 3 while changed data are held open and 0 once the dataset is closed.
        EXPECT_EQ(StateOnDisk(path), 3);
    }
    EXPECT_EQ(StateOnDisk(path), 0);
    TDataset reopened(path, true);
    for (int v = 0; v < 2; ++v) {
        std::vector<double> values;
        reopened.GetNumericVariable(v)->GetValues(0, cases - 1, values);
        int wrong = 0;
        for (int k = 0; k < cases; ++k)
            wrong += values[k] != k % (v == 0 ? 60001 : 15);
        EXPECT_EQ(wrong, 0) << v;
        // Case 6145 lies just past the first block boundary at 6144.
        EXPECT_EQ(reopened.GetNumericVariable(v)->GetValue(6145), 6145 % (v == 0 ? 60001 : 15));
    }
}

TEST(KVTstatNumericValues, NoDataVariablesReadMissingAndRefuseValues) {
    TTempFolder folder;
    TRawDataset raw;
    raw.SetI32(13, 1);
    raw.SetI32(17, 3);
    raw.SetI32(21, 3);
    raw.SetI32(50, 1);
    // A record with storage type 0 defines the variable as NODATA, as the messages below show.
    raw.Blocks = {{1, RawRecord("empty", 0)}};
    std::string path = folder.Write("nodata.KVTstat", raw.Build());
    TDataset dataset(path, false);
    TNumericVariable& variable = *dataset.GetNumericVariable(0);
    // A NODATA variable has no case data, so every read yields the system-missing value.
    EXPECT_EQ(variable.GetValue(2), Miss);
    std::vector<double> values;
    variable.GetValues(0, 2, values);
    EXPECT_EQ(values, std::vector<double>(3, Miss));
    EXPECT_EQ(StoredValues(variable, 1, 2), std::vector<double>(2, Miss));
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValue(0, 1); }),
              "Cannot set data for a variable defined as NODATA. VarIndex=V1.");
    // The run setter gives the same refusal but without the VarIndex suffix.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { variable.SetValues({1}); }),
              "Cannot set data for a variable defined as NODATA.");
}

TEST(KVTstatNumericDefinition, FieldsAreWrittenAtOnceAndReadBack) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "definition.KVTstat", 0, {FloatVar("x")});
    {
        TDataset dataset(path, false);
        TNumericVariable& x = *dataset.GetNumericVariable(0);
        x.SetMeasure(SCALE);
        x.SetMin(-1.5);
        // Min may equal Max; only Min above Max is refused.
        x.SetMax(-1.5); // equal to the minimum
        x.SetDecimals(2147483647);
        x.SetImplicitDecimals(true);
        x.SetMissing(0, TMissing(INTERVAL, 1));
        x.SetMissing(1, TMissing(INTERVAL, 3));
        x.SetMissing(2, TMissing(LESS_EQUAL, -9));
        std::string record = StoredRecord(path, 0);
        // Each setter writes the record immediately, so these offsets can be checked while the
        // dataset is open. The measure byte 3 is SCALE's code, and the three missing values sit at
        // 29, 37 and 45.
        EXPECT_EQ(GetLE(record, 12, 1), 3u);
        EXPECT_EQ(RecordDouble(record, 13), -1.5);
        EXPECT_EQ(RecordDouble(record, 21), -1.5);
        // Decimals of 2147483647, the not-set marker, are stored as the byte 255.
        EXPECT_EQ(GetLE(record, 101, 1), 255u);
        EXPECT_EQ(GetLE(record, 102, 1), 1u);
        EXPECT_EQ(RecordDouble(record, 29), 1);
        EXPECT_EQ(RecordDouble(record, 37), 3);
        EXPECT_EQ(RecordDouble(record, 45), -9);
        // INTERVAL is stored as 4 and LESS_EQUAL as 2.
        EXPECT_EQ(GetLE(record, 53, 3), 0x020404u);
        // State 1 marks a definition change that is already on disk, unlike the 3 for held case
        // data earlier.
        EXPECT_EQ(StateOnDisk(path), 1);
    }
    TDataset reopened(path, true);
    TNumericVariable& x = *reopened.GetNumericVariable(0);
    EXPECT_EQ(x.GetMeasure(), SCALE);
    EXPECT_EQ(x.GetMin(), -1.5);
    EXPECT_EQ(x.GetMax(), -1.5);
    EXPECT_EQ(x.GetDecimals(), 2147483647);
    EXPECT_TRUE(x.GetImplicitDecimals());
    EXPECT_EQ(x.GetMissing(0), TMissing(INTERVAL, 1));
    EXPECT_EQ(x.GetMissing(1), TMissing(INTERVAL, 3));
    EXPECT_EQ(x.GetMissing(2), TMissing(LESS_EQUAL, -9));
    // Equal values are no change, also on a read-only dataset.
    EXPECT_NO_THROW(x.SetMeasure(SCALE));
    EXPECT_NO_THROW(x.SetMin(-1.5));
    EXPECT_NO_THROW(x.SetDecimals(2147483647));
    EXPECT_NO_THROW(x.SetImplicitDecimals(true));
    // SetMissing raises even with the value already stored, unlike the setters just above.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetMissing(2, TMissing(LESS_EQUAL, -9)); }),
              "Cannot modify a read-only dataset.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetMax(2); }), "Cannot modify a read-only dataset.");
}

TEST(KVTstatNumericDefinition, RefusedFieldsChangeNothing) {
    TTempFolder folder;
    std::string path = MakeDataset(folder, "refused.KVTstat", 0, {FloatVar("x")});
    TDataset dataset(path, false);
    TNumericVariable& x = *dataset.GetNumericVariable(0);
    x.SetMin(0);
    x.SetMax(10);
    std::string before = StoredRecord(path, 0);
    // Min may not exceed Max: with the bounds at 0 and 10, a Min of 11 or a Max of -1 is refused.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetMin(11); }), "Min<Max.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetMax(-1); }), "Min<Max.");
    for (int decimals : {17, -1})
        EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetDecimals(decimals); }),
                  "Decimals(" + std::to_string(decimals) + ") out of bounds.");
    // 256 does not fit the measure byte, so the byte writer raises an EDatasetError, not an
    // EVariableError.
    EXPECT_EQ(RaisedMessage<EDatasetError>([&] { x.SetMeasure(256); }),
              "Tried to write a value that is out of range for unsigned char.");
    // Missing slots are 0..2, so both 3 and -1 are refused.
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.GetMissing(3); }), "Index(3) out of bounds.");
    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetMissing(-1, TMissing()); }), "Index(-1) out of bounds.");
    // None of the refusals above touched the record.
    EXPECT_EQ(StoredRecord(path, 0), before);
    // The system-missing value clears a bound whatever the other one is.
    x.SetMin(Miss);
    x.SetDecimals(16);
    // With the minimum cleared, a maximum of -100 has nothing to be compared with.
    x.SetMax(-100);
    EXPECT_EQ(x.GetMin(), Miss);
    EXPECT_EQ(x.GetDecimals(), 16);
}

TEST(KVTstatNumericDefinition, MissingValuesAreNormalisedAndIncompleteIntervalsRefused) {
    using M = TMissing;
    struct Step {
        int slot;
        M missing;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<M> expected; // the three slots afterwards
        std::string message;     // of the last step, when it is refused
    };
    const M none;
    // In the cases below, DISCRETE 5 followed by INTERVAL 3 in slot 1 is refused because 5 > 3,
    // while DISCRETE 2 followed by INTERVAL 3 turns slot 0 into INTERVAL 2. Slot 2 never takes
    // INTERVAL. Clearing slot 1 of three discrete values also clears slot 2. A missing discrete
    // value in slot 2 leaves all three slots empty.
    const Case cases[] = {
        // A discrete slot without a value is empty and clears the later ones.
        {{{0, M(DISCRETE, 1)}, {1, M(DISCRETE, 2)}, {0, M(DISCRETE, Miss)}}, {none, none, none}, ""},
        // An interval from slot 0 gets an open upper bound.
        {{{1, M(DISCRETE, 9)}, {0, M(INTERVAL, 1)}}, {M(INTERVAL, 1), M(INTERVAL, Miss), none}, ""},
        {{{0, M(DISCRETE, 5)}, {1, M(INTERVAL, 3)}}, {M(DISCRETE, 5), none, none},
         "Missing interval: Missing1>Missing2.. Variable index=0."},
        {{{0, M(DISCRETE, 2)}, {1, M(INTERVAL, 3)}}, {M(INTERVAL, 2), M(INTERVAL, 3), none}, ""},
        // Leaving the interval through slot 0 clears both other slots.
        {{{0, M(INTERVAL, 1)}, {1, M(INTERVAL, 3)}, {2, M(DISCRETE, 9)}, {0, M(GREATER_EQUAL, 7)}},
         {M(GREATER_EQUAL, 7), none, none}, ""},
        // Slot 1 cannot leave an interval alone: the file would not load again.
        {{{0, M(INTERVAL, 1)}, {1, M(INTERVAL, 3)}, {1, M(DISCRETE, 5)}}, {M(INTERVAL, 1), M(INTERVAL, 3), none},
         "Missing interval incomplete. Variable index=0."},
        {{{0, M(INTERVAL, 1)}, {1, M(INTERVAL, 3)}, {1, M()}}, {M(INTERVAL, 1), M(INTERVAL, 3), none},
         "Missing interval incomplete. Variable index=0."},
        {{{0, M(INTERVAL, 1)}, {2, M(INTERVAL, 3)}}, {M(INTERVAL, 1), M(INTERVAL, Miss), none},
         "INTERVAL is not allowed for Missing3."},
        {{{0, M(DISCRETE, 1)}, {1, M(DISCRETE, 2)}, {2, M(DISCRETE, 3)}, {1, M()}}, {M(DISCRETE, 1), none, none},
         ""},
        {{{2, M(DISCRETE, Miss)}}, {none, none, none}, ""},
    };
    TTempFolder folder;
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file, so no slots carry over from the previous case.
        std::string path = MakeDataset(folder, "missing" + std::to_string(n) + ".KVTstat", 0, {FloatVar("x")});
        {
            TDataset dataset(path, false);
            TNumericVariable& x = *dataset.GetNumericVariable(0);
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                const Step& step = c.steps[i];
                // Only the last step of a case with a message is expected to be refused. Its
                // record is compared before and after to show that a refusal writes nothing.
                if (i + 1 == c.steps.size() && !c.message.empty()) {
                    std::string before = StoredRecord(path, 0);
                    EXPECT_EQ(RaisedMessage<EVariableError>([&] { x.SetMissing(step.slot, step.missing); }),
                              c.message)
                        << "case " << n;
                    EXPECT_EQ(StoredRecord(path, 0), before) << "case " << n;
                } else {
                    x.SetMissing(step.slot, step.missing);
                }
            }
        }
        // Whatever was accepted loads again.
        TDataset reopened(path, true);
        const TNumericVariable& x = *reopened.GetNumericVariable(0);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(x.GetMissing(slot), c.expected[slot]) << "case " << n << " slot " << slot;
        ++n;
    }
}

TEST(KVTstatNumericDefinition, IsMissing) {
    using M = TMissing;
    struct Case {
        std::vector<std::pair<int, M>> definition;
        std::vector<double> missing, valid;
    };
    // Interval and bound tests include their endpoints: 1 and 3, 90 and -1 are missing. A missing
    // upper bound leaves the interval open, so 5 is missing under 1..Miss, and a missing lower
    // bound reaches -1e9. The system-missing value is always missing, even with no definition.
    const Case cases[] = {
        {{}, {Miss}, {0, 1e300}},
        {{{0, M(INTERVAL, 1)}}, {5, 1, Miss}, {0.5}},
        {{{0, M(INTERVAL, 1)}, {1, M(INTERVAL, 3)}, {2, M(DISCRETE, 9)}}, {1, 3, 2.5, 9}, {0.9, 3.1, 8}},
        {{{1, M(INTERVAL, 3)}, {0, M(INTERVAL, Miss)}}, {3, -1e9}, {3.5}},
        {{{0, M(GREATER_EQUAL, 90)}, {1, M(LESS_EQUAL, -1)}, {2, M(DISCRETE, 50)}}, {90, 1000, -1, -5, 50},
         {89, 0, 51}},
        // The test stops at the first empty slot.
        {{{0, M(DISCRETE, 1)}, {1, M(DISCRETE, 2)}, {2, M(DISCRETE, 9)}, {1, M()}}, {1}, {2, 9}},
    };
    TTempFolder folder;
    std::string path = MakeDataset(folder, "ismissing.KVTstat", 0, {FloatVar("x")});
    TDataset dataset(path, false);
    TNumericVariable& x = *dataset.GetNumericVariable(0);
    int n = 0;
    for (const auto& c : cases) {
        // An empty slot 0 clears the later slots, so each case starts with no missing definition.
        x.SetMissing(0, M());
        for (const auto& [slot, missing] : c.definition)
            x.SetMissing(slot, missing);
        for (double value : c.missing)
            EXPECT_TRUE(x.IsMissing(value)) << "case " << n << " value " << value;
        for (double value : c.valid)
            EXPECT_FALSE(x.IsMissing(value)) << "case " << n << " value " << value;
        ++n;
    }
}

TEST(KVTstatNumericDefinition, MeasureByteOutsideTheCodesReadsAsUndefined) {
    TTempFolder folder;
    TRawDataset raw;
    raw.SetI32(13, 2);
    raw.SetI32(50, 1);
    std::string numeric = RawRecord("n", 5);
    std::string text = RawRecord("s", 7);
    // Byte 12 is the measure byte, and 7 is outside its codes for both records.
    numeric[12] = text[12] = 7;
    numeric[101] = static_cast<char>(255);
    raw.Blocks = {{1, numeric + text}};
    std::string path = folder.Write("measure.KVTstat", raw.Build());
    TDataset dataset(path, true);
    EXPECT_EQ(dataset.GetVariable(0)->GetMeasure(), UNDEFINED);
    EXPECT_EQ(dataset.GetVariable(1)->GetMeasure(), UNDEFINED);
    EXPECT_EQ(dataset.GetNumericVariable(0)->GetDecimals(), 2147483647);
}
