/*
 * Checks the module-wide helpers: the error raisers and the record of the last raise, the
 * system-missing and not-set markers, today's date, the variable-name rule, the conversions
 * between stored codes and enum values, and the choice of storage type for a new variable. Each
 * raise replaces the record that Exceptions::GetLastExceptionInfo returns, so a test reads that
 * record before it raises again. The code tables turn unknown input into a zero or a fallback enum
 * value instead of failing. ChooseDataType reports its result through its return value and through
 * the base it writes.
 */
#include "Expect.h"
#include "foundation/FailedCheck.h"
#include "kvtstat/Codes.h"
#include "kvtstat/Errors.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/NewVarInfo.h"

#include <cmath>
#include <ctime>

using namespace KVTstat;

// RaisedMessage runs the lambda, expects the named exception class and yields that exception's
// message for the comparison.
TEST(KVTstatErrors, ModuleRaisersFillTheRecord) {
    EXPECT_EQ(RaisedMessage<EDatasetError>([] { InvalidOp("bad"); }), "bad");
    const auto& info = Exceptions::GetLastExceptionInfo();
    EXPECT_EQ(info.GetFunction(), "InvalidOp");
    EXPECT_EQ(info.GetExceptionName(), "KVTstat::EDatasetError");
    // The file and line are those of the raiser in the module's source, not of this test.
    EXPECT_EQ(info.GetFile(), "src/kvtstat/Errors.cpp");
    EXPECT_GT(info.GetLine(), 0);

    EXPECT_EQ(RaisedMessage<EOutOfDiskSpace>([] { OutOfDiskSpace(); }), "Out of disk space.");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "OutOfDiskSpace");
    EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), "KVTstat::EOutOfDiskSpace");
}

TEST(KVTstatErrors, EveryClassIsAnEExceptionAndNamesItself) {
    // If raise returns without throwing, ADD_FAILURE names the class. Only the EException base is
    // caught, so a class that does not derive from it escapes the lambda and fails the test.
    auto check = [](auto raise, const char* name) {
        try {
            raise();
            ADD_FAILURE() << name;
        } catch (const Exceptions::EException&) {
            EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetExceptionName(), name);
            // The function in the record is the string handed to KVTSTAT_RAISE, whichever code
            // made the call.
            EXPECT_EQ(Exceptions::GetLastExceptionInfo().GetFunction(), "TCategoriesImpl::InvalidOp");
        }
    };
// #E turns the class name into text, so the expected name is "KVTstat::" followed by that name.
#define CHECK_CLASS(E) \
    check([] { KVTSTAT_RAISE(E, "TCategoriesImpl::InvalidOp", "m"); }, "KVTstat::" #E)
    CHECK_CLASS(EDatasetError);
    CHECK_CLASS(EOutOfDiskSpace);
    CHECK_CLASS(EVariableError);
    CHECK_CLASS(EVariableDocumentationError);
    CHECK_CLASS(ECategoryError);
    CHECK_CLASS(ECategoriesError);
    CHECK_CLASS(EGeoMapError);
    CHECK_CLASS(ELinkError);
    CHECK_CLASS(ELinkedTextListError);
    CHECK_CLASS(EVarGroupsError);
    CHECK_CLASS(EVersionError);
    CHECK_CLASS(ECitationError);
    CHECK_CLASS(EDocumentDescriptionError);
    CHECK_CLASS(EStudyDescriptionError);
    CHECK_CLASS(EOtherMaterialError);
    CHECK_CLASS(EFileDescriptionError);
#undef CHECK_CLASS
}

TEST(KVTstatModule, MissingAndNotSetValues) {
    EXPECT_TRUE(IsSysMiss(SysMiss()));
    // The comparison is exact: the neighbouring double on the side toward zero is already an
    // ordinary value.
    EXPECT_FALSE(IsSysMiss(std::nextafter(SysMiss(), 0.0)));
    // The int maximum 2147483647 is the not-set marker, and one less is an ordinary value.
    EXPECT_TRUE(IsIntNotSet(2147483647));
    EXPECT_FALSE(IsIntNotSet(2147483646));
    // The int minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // an int.
    EXPECT_EQ(IntMinValue, -2147483647 - 1);
    EXPECT_TRUE(IsEmptyText(""));
    // A single space counts as text, so only the zero-length string is empty.
    EXPECT_FALSE(IsEmptyText(" "));
}

TEST(KVTstatModule, TodayIsTheLocalCalendarDate) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // tm_year counts from 1900 and tm_mon from 0, which is why the checks below add 1900 and 1.
    localtime_r(&now, &local);
    TDate today = Today();
    ASSERT_TRUE(today.HasDay());
    EXPECT_EQ(today.GetYear(), local.tm_year + 1900);
    EXPECT_EQ(today.GetMonth(), local.tm_mon + 1);
    EXPECT_EQ(today.GetDay(), local.tm_mday);
}

TEST(KVTstatModule, VariableNameRule) {
    struct Case {
        std::string name;
        std::string message; // empty: valid
    };
    const std::string first = "The first character in the name must be one of the following: [a-z,A-Z].";
    const std::string chars = "Characters in the name must be one of the following: [a-z,A-Z,0-9,.,_,#,@,$].";
    // 32 characters are accepted and 33 are refused. The two-byte UTF-8 letter is refused both as
    // the first and as a later character, because only ASCII letters, digits and . _ # @ $ pass.
    const Case cases[] = {
        {"", "Name must at least contain one character."},
        {std::string(32, 'a'), ""},
        {std::string(33, 'a'), "Length of name exceeds the 32 characters limit."},
        {"1abc", first},
        {"_abc", first},
        {"\xC3\xA4x", first},
        {"a-b", chars},
        {"ab\xC3\xA4", chars},
        {"A.b_c#d@e$9", ""},
    };
    for (const auto& c : cases) {
        // An empty expected message marks a name that must be accepted.
        if (c.message.empty())
            EXPECT_NO_THROW(CheckVarName(c.name)) << c.name;
        else
            EXPECT_EQ(RaisedMessage<EDatasetError>([&] { CheckVarName(c.name); }), c.message) << c.name;
    }
    // Only letters change case; digits and the dot stay as they are.
    EXPECT_EQ(UpperCase("ab.c1"), "AB.C1");
}

// Every table answers any input. A value outside a table maps to 0, or to UNDEFINED or NONE, e.g.
// DatasetTypeToCode(6) gives 0 and CodeToDatasetType(5) gives 0.
TEST(KVTstatCodes, TablesAreTotal) {
    EXPECT_EQ(DatasetTypeToCode(1), 0);
    EXPECT_EQ(DatasetTypeToCode(4), 3);
    EXPECT_EQ(DatasetTypeToCode(6), 0);
    EXPECT_EQ(CodeToDatasetType(0), 1);
    EXPECT_EQ(CodeToDatasetType(4), 5);
    EXPECT_EQ(CodeToDatasetType(5), 0);
    EXPECT_EQ(CodeToDataFormat(2), 2);
    EXPECT_EQ(CodeToDataFormat(3), 0);
    EXPECT_EQ(CodeToMeasure(3), SCALE);
    EXPECT_EQ(CodeToMeasure(4), UNDEFINED);
    EXPECT_EQ(StringMissingToCode(1), 1);
    EXPECT_EQ(StringMissingToCode(2), 0);
    EXPECT_EQ(CodeToStringMissing(7), 0);
    // Each missing kind survives the trip to its code and back.
    for (int kind : {NONE, DISCRETE, INTERVAL, GREATER_EQUAL, LESS_EQUAL})
        EXPECT_EQ(CodeToMissingKind(MissingKindToCode(kind)), kind);
    // The codes do not follow the enum order: INTERVAL is stored as 4 and LESS_EQUAL as 2.
    EXPECT_EQ(MissingKindToCode(INTERVAL), 4);
    EXPECT_EQ(MissingKindToCode(LESS_EQUAL), 2);
    EXPECT_EQ(CodeToMissingKind(9), NONE);
    // An unknown type has width 0, and FLOAT64 takes 8 bytes.
    EXPECT_EQ(GetDataTypeWidth(0), 0);
    EXPECT_EQ(GetDataTypeWidth(9), 0);
    EXPECT_EQ(GetDataTypeWidth(FLOAT64), 8);
}

// Each constructor leaves Min and Max at the not-set marker, which later sends ChooseDataType to
// FLOAT64.
TEST(KVTstatCodes, NewVariableRecordsStartNotSet) {
    const struct {
        TNewVarInfo Info;
        int Kind;
        const char* Name;
        int Length;
    } cases[] = {
        {TNewVarInfo(), TNewVarInfo::FloatNumeric, "", 0},
        {TNewVarInfo(TNewVarInfo::Date, "when"), TNewVarInfo::Date, "when", 0},
        {TNewVarInfo("code", 12), TNewVarInfo::FixedString, "code", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.Info.Kind, c.Kind) << c.Name;
        EXPECT_EQ(c.Info.Name, c.Name);
        EXPECT_EQ(c.Info.FixedStringLength, c.Length) << c.Name;
        EXPECT_TRUE(IsIntNotSet(c.Info.Min) && IsIntNotSet(c.Info.Max)) << c.Name;
    }
}

TEST(KVTstatCodes, ChooseDataType) {
    struct Case {
        int kind, min, max, type, base;
    };
    // The same int maximum that IsIntNotSet tests for.
    const int NotSet = 2147483647;
    // The span Max-Min chooses the type, and the base is the smaller bound. For example, 1..15
    // spans 14 and fits UINT4, while 1..16 spans 15 and needs UINT8. Reversed bounds 20..5 give
    // base 5. 0..65534 fits UINT16 and 0..65535 does not. INT32 and FLOAT64 always report base 0,
    // and a not-set bound forces FLOAT64.
    const Case cases[] = {
        {TNewVarInfo::IntegerNumeric, 1, 15, UINT4, 1},
        {TNewVarInfo::IntegerNumeric, 1, 16, UINT8, 1},
        {TNewVarInfo::IntegerNumeric, 20, 5, UINT8, 5},
        {TNewVarInfo::IntegerNumeric, 0, 65534, UINT16, 0},
        {TNewVarInfo::IntegerNumeric, -100, 65434, UINT16, -100},
        {TNewVarInfo::IntegerNumeric, 0, 65535, INT32, 0},
        {TNewVarInfo::IntegerNumeric, -2147483647 - 1, 2147483646, INT32, 0},
        {TNewVarInfo::IntegerNumeric, NotSet, 3, FLOAT64, 0},
        {TNewVarInfo::IntegerNumeric, 3, NotSet, FLOAT64, 0},
        {TNewVarInfo::FloatNumeric, 1, 2, FLOAT64, 0},
        {TNewVarInfo::FixedString, 0, 0, FIXED_STRING, 0},
        {TNewVarInfo::DynamicString, 0, 0, DYNAMIC_STRING, 0},
        {TNewVarInfo::Date, 0, 0, DATE, 0},
    };
    for (const auto& c : cases) {
        TNewVarInfo info;
        info.Kind = c.kind;
        info.Min = c.min;
        info.Max = c.max;
        // Preset to 99 so each case shows the base is written on every path, including the 0 of
        // the types without an offset.
        int base = 99;
        EXPECT_EQ(ChooseDataType(info, base), c.type) << c.min << ".." << c.max;
        EXPECT_EQ(base, c.base) << c.min << ".." << c.max;
    }
    // Kind 5 is not one of the accepted kinds. It fails an internal check rather than raising, and
    // TCatchFailedChecks lets FailedCheckText capture that check's non-empty text.
    TCatchFailedChecks catching;
    TNewVarInfo bad;
    bad.Kind = 5;
    int base;
    EXPECT_NE(FailedCheckText([&] { ChooseDataType(bad, base); }), "");
}
