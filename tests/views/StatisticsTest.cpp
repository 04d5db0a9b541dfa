// The statistics of one variable: frequency rows merged with the categories,
// the summary, weights, the distinct-value limit and the scale rule.

#include "StatisticsFixture.h"

#include <gtest/gtest.h>

using Statistics::CalculateStatistics;

// Cases 1, 2, 2, 9, SM, 5 meet categories 1, x, 2, 3. Category rows come first, in category order.
// The uncounted values follow in ascending order, with SM last. Each expected row lists value
// text, label, count, weighted count and missing flag.
TEST_F(StatisticsTest, NumericRowsMergeCategoriesWithCountedValuesAndSummariseTheValidOnes) {
    TWriterStudy study = OneDataset(6);
    auto& v = AddNumeric(study, 1, {1, 2, 2, 9, SM, 5});
    // Declaring 9 a discrete missing value flags its row as missing and moves that case from Valid
    // to Invalid.
    v.Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    // "x" is no number and takes no part.
    v.Categories = CategoriesOf({{"1", "One"}, {"x", "Text"}, {"2", "Two"}, {"3", "Three"}});
    WriteAndOpen(study);

    Statistics::TStatistics s = CalculateStatistics(NumericVar(1), nullptr, false);
    // Category 3 has no case, yet it keeps its row with count 0; 5 and 9 have no category, so
    // their label is empty.
    EXPECT_EQ(Rows(s.Categories), (std::vector<TRow>{{"1", "One", 1, -1, false},
                                                     {"2", "Two", 2, -1, false},
                                                     {"3", "Three", 0, -1, false},
                                                     {"5", "", 1, -1, false},
                                                     {"9", "", 1, -1, true},
                                                     {"SM", "", 1, -1, true}}));
    // TotalN counts all six cases, the missing ones included; TotalWN is -1 because no weights
    // were passed.
    EXPECT_EQ(s.Categories.TotalN, 6);
    EXPECT_EQ(s.Categories.TotalWN, -1);
    const Statistics::TSummaryStatistics& sum = s.Summary;
    // Valid takes the cases 1, 2, 2 and 5; Invalid takes 9 and SM.
    EXPECT_EQ(sum.Valid, 4);
    EXPECT_EQ(sum.Invalid, 2);
    EXPECT_EQ(sum.Min, 1);
    EXPECT_EQ(sum.Max, 5);
    // Sum is 1 + 2 + 2 + 5 = 10 and the squares give 1 + 4 + 4 + 25 = 34.
    EXPECT_EQ(D(sum.Sum), 10);
    EXPECT_EQ(D(sum.SumOfSquares), 34);
    EXPECT_EQ(D(sum.GetMean()), 2.5);
    // The sample variance is (34 - 10^2 / 4) / (4 - 1) = 3, so the deviation is the square root of
    // 3.
    EXPECT_DOUBLE_EQ(D(sum.GetStdDev()), std::sqrt(3.0));
    // Unweighted: every weighted figure stays system-missing.
    EXPECT_TRUE(Statistics::IsMissingValue(sum.WeightedValid));
    EXPECT_TRUE(Statistics::IsMissingValue(sum.WeightedInvalid));
    EXPECT_EQ(D(sum.GetWeightedMean()), SM);
    EXPECT_EQ(D(sum.GetWeightedStdDev()), SM);
}

// Each column a variable; system-missing pads a column and counts as invalid.
TEST_F(StatisticsTest, SummaryFiguresAreExactAlsoFarFromZeroAndTreatNonNumbersAsSystemMissing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Worked figures per column. A single value 5 has a mean but no deviation, as n - 1 is 0.
    // Values 1 and 3 give variance (1 + 1) / 1 = 2. The three values near 1e12 give variance (1 +
    // 0 + 1) / 2 = 1, a difference that squares near 3e24 held in doubles cannot resolve. -1e300
    // and 1e300 give variance 2e600, which lies beyond the double range.
    struct TCase {
        std::vector<double> Values;
        double Valid, Invalid, Mean, StdDev;
    } cases[] = {
        {{SM, SM, SM, SM}, 0, 4, SM, SM},
        {{5, SM, SM, SM}, 1, 3, 5, SM},
        {{1, 3, SM, SM}, 2, 2, 2, std::sqrt(2.0)},
        {{1e12 + 1, 1e12 + 2, 1e12 + 3, SM}, 3, 1, 1e12 + 2, 1},
        {{-1e300, 1e300, SM, SM}, 2, 2, 0, std::sqrt(2.0) * 1e300},
        {{nan, inf, -inf, 4}, 1, 3, 4, SM},
    };
    // Four cases per column, so the shorter columns above are padded with SM.
    TWriterStudy study = OneDataset(4);
    // Variable ids start at 1, so case i becomes variable i + 1.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        AddNumeric(study, static_cast<std::uint32_t>(i + 1), cases[i].Values);
    WriteAndOpen(study);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Names the failing case in the test output.
        SCOPED_TRACE("case " + std::to_string(i));
        Statistics::TSummaryStatistics s = CalculateStatistics(NumericVar(int(i) + 1), nullptr, false).Summary;
        EXPECT_EQ(s.Valid, cases[i].Valid);
        EXPECT_EQ(s.Invalid, cases[i].Invalid);
        EXPECT_DOUBLE_EQ(D(s.GetMean()), cases[i].Mean);
        EXPECT_DOUBLE_EQ(D(s.GetStdDev()), cases[i].StdDev);
    }
    // NaN and the infinities share the system-missing row.
    Statistics::TStatistics last = CalculateStatistics(NumericVar(6), nullptr, false);
    // In case 6, 4 is the only valid value, and NaN, inf and -inf land in one SM row flagged
    // missing, with count 3.
    EXPECT_EQ(Rows(last.Categories), (std::vector<TRow>{{"4", "", 1, -1, false}, {"SM", "", 3, -1, true}}));
}

TEST_F(StatisticsTest, WeightedPassCountsOnlyPositiveUsableWeights) {
    TWriterStudy study = OneDataset(7);
    auto& v = AddNumeric(study, 1, {1, 2, 3, 4, 5, 6, 9});
    // Value 9 is missing, so its weight 4 goes to WeightedInvalid rather than WeightedValid.
    v.Missing[0] = {StudyWriter::MISSING_DISCRETE, 9};
    WriteAndOpen(study);
    // Only cases 1, 5 and 7 carry a positive usable weight (2, 0.5 and 4). The weights -1, 0, SM
    // and infinity all act as 0.
    const std::vector<double> weights = {2, -1, 0, SM, 0.5, std::numeric_limits<double>::infinity(), 4};

    Statistics::TStatistics s = CalculateStatistics(NumericVar(1), &weights, true);
    // Every row keeps count 1 whatever its weight, while the weighted column shows 0 where the
    // weight was rejected.
    EXPECT_EQ(Rows(s.Categories), (std::vector<TRow>{{"1", "", 1, 2, false},
                                                     {"2", "", 1, 0, false},
                                                     {"3", "", 1, 0, false},
                                                     {"4", "", 1, 0, false},
                                                     {"5", "", 1, 0.5, false},
                                                     {"6", "", 1, 0, false},
                                                     {"9", "", 1, 4, true}}));
    EXPECT_EQ(s.Categories.TotalN, 7);
    // TotalN counts all seven cases; TotalWN is 2 + 0.5 + 4 = 6.5, the missing case included.
    EXPECT_EQ(s.Categories.TotalWN, 6.5);
    EXPECT_EQ(s.Summary.Valid, 6);
    // WeightedValid is 2 + 0.5 = 2.5 from values 1 and 5; Valid still counts six cases, zero
    // weights included.
    EXPECT_EQ(s.Summary.WeightedValid, 2.5);
    EXPECT_EQ(s.Summary.WeightedInvalid, 4);
    // 1 * 2 + 5 * 0.5 = 4.5; the squares give 1 * 2 + 25 * 0.5 = 14.5.
    EXPECT_EQ(D(s.Summary.WeightedSum), 4.5);
    // Derived from the spread around the mean: exact up to its last digits.
    EXPECT_DOUBLE_EQ(D(s.Summary.WeightedSumOfSquares), 14.5);
    // 4.5 / 2.5 = 1.8.
    EXPECT_DOUBLE_EQ(D(s.Summary.GetWeightedMean()), 1.8);
    // Frequency weights: (14.5 - 4.5^2 / 2.5) / (2.5 - 1).
    EXPECT_DOUBLE_EQ(D(s.Summary.GetWeightedStdDev()), std::sqrt(6.4 / 1.5));

    // A weight total below 2 has no weighted standard deviation; all weights 0 no mean.
    const std::vector<double> small = {1.5, 0, 0, 0, 0, 0, 0}, none(7, 0.0);
    // Only case 1 weighs anything, so the weight total is 1.5.
    EXPECT_EQ(D(CalculateStatistics(NumericVar(1), &small, true).Summary.GetWeightedStdDev()), SM);
    // The mean is 1 * 1.5 / 1.5 = 1, even though no deviation exists.
    EXPECT_EQ(D(CalculateStatistics(NumericVar(1), &small, true).Summary.GetWeightedMean()), 1);
    // A weight total of 0 leaves no divisor for the mean.
    EXPECT_EQ(D(CalculateStatistics(NumericVar(1), &none, true).Summary.GetWeightedMean()), SM);
}

TEST_F(StatisticsTest, MoreThanThousandDistinctValuesStopTheCountingButNotTheSummary) {
    // 1001 cases, one more than the thousand distinct values that are still counted.
    TWriterStudy study = OneDataset(1001);
    // i % 1000 repeats only 0 (at cases 0 and 1000), giving exactly 1000 distinct values, which
    // are all counted.
    AddNumeric(study, 1, {}).Values = [](std::uint32_t i) { return double(i % 1000); };
    auto& many = AddNumeric(study, 2, {});
    // One value per case gives 1001 distinct values, one too many.
    many.Values = [](std::uint32_t i) { return double(i); };
    many.Categories = CategoriesOf({{"7", "Seven"}});
    auto& text = Data(study).Add(DynamicString(3, u"T"));
    text.Values = [](std::uint32_t i) { return "t" + std::to_string(i); };
    WriteAndOpen(study);

    Statistics::TStatistics thousand = CalculateStatistics(NumericVar(1), nullptr, false);
    EXPECT_EQ(thousand.Categories.Frequencies.size(), 1000u);
    EXPECT_EQ(thousand.Categories.TotalN, 1001);

    Statistics::TStatistics overflowed = CalculateStatistics(NumericVar(2), nullptr, false);
    // Past the limit, category 7 keeps its row but with count -1, and no value rows follow.
    EXPECT_EQ(Rows(overflowed.Categories), (std::vector<TRow>{{"7", "Seven", -1, -1, false}}));
    EXPECT_EQ(overflowed.Categories.TotalN, -1);
    // The summary still takes every case, so the values 0 to 1000 give Max 1000.
    EXPECT_EQ(overflowed.Summary.Valid, 1001);
    EXPECT_EQ(overflowed.Summary.Max, 1000);

    // String variables take no third argument. 1001 distinct texts also pass the limit, and with
    // no categories no row is left.
    Statistics::TStatistics texts =
        CalculateStatistics(MStudy->GetDatasetAtIndex(0).GetDynamicStringVar(3), nullptr);
    EXPECT_TRUE(texts.Categories.Frequencies.empty());
    EXPECT_EQ(texts.Categories.TotalN, -1);
    EXPECT_EQ(texts.Summary.Valid, 1001);
}

// Zero and negative zero are one value, shown as first met; fractions, huge
// and tiny numbers and many whole numbers each keep their own count.
TEST_F(StatisticsTest, DistinctNumbersAreCountedApartAndZeroOnce) {
    TWriterStudy study = OneDataset(8);
    // The zeros at cases 1, 3 and 8 merge into one row whose text follows the first one met, -0.0.
    // 5e-324 stays apart from zero.
    AddNumeric(study, 1, {-0.0, 2.5, 0.0, 1e300, 2.5, -3, 5e-324, 0.0});
    // Here 0.0 comes first, so the merged zero row reads "0".
    AddNumeric(study, 2, {0.0, -0.0, 1, 1, 1, 1, 1, 1});
    // i % 4 over eight cases gives four values, twice each.
    AddNumeric(study, 3, {}).Values = [](std::uint32_t i) { return double(i % 4) * 1024 + 0.25; };
    WriteAndOpen(study);
    // Rows go by ascending value: -3, zero, the tiny value, 2.5, 1e300.
    EXPECT_EQ(Rows(CalculateStatistics(NumericVar(1), nullptr, false).Categories),
              (std::vector<TRow>{{"-3", "", 1, -1, false},
                                 {"-0", "", 3, -1, false},
                                 {"4.94066e-324", "", 1, -1, false},
                                 {"2.5", "", 2, -1, false},
                                 {"1e+300", "", 1, -1, false}}));
    EXPECT_EQ(Rows(CalculateStatistics(NumericVar(2), nullptr, false).Categories),
              (std::vector<TRow>{{"0", "", 2, -1, false}, {"1", "", 6, -1, false}}));
    EXPECT_EQ(Rows(CalculateStatistics(NumericVar(3), nullptr, false).Categories),
              (std::vector<TRow>{{"0.25", "", 2, -1, false},
                                 {"1024.25", "", 2, -1, false},
                                 {"2048.25", "", 2, -1, false},
                                 {"3072.25", "", 2, -1, false}}));
}

TEST_F(StatisticsTest, ScaleVariablesCountOnlyTheirCategoryValuesUnlessAllAreAskedFor) {
    TWriterStudy study = OneDataset(4);
    // Measure 3 together with categories puts this variable under the scale rule.
    auto& scale = AddNumeric(study, 1, {1, 2, 98, 98});
    scale.Measure = 3;
    scale.Categories = CategoriesOf({{"98", "Refused"}, {"99", "Unknown"}});
    auto& none = AddNumeric(study, 2, {1, 2, 3, 4});
    none.Measure = 3;
    none.Categories = CategoriesOf({{"99", "Unknown"}});
    WriteAndOpen(study);

    // With false, only category values are counted: 98 twice and 99 never. Cases 1 and 2 fall
    // outside TotalN 2, yet they stay in Valid 4.
    Statistics::TStatistics s = CalculateStatistics(NumericVar(1), nullptr, false);
    EXPECT_EQ(Rows(s.Categories),
              (std::vector<TRow>{{"98", "Refused", 2, -1, false}, {"99", "Unknown", 0, -1, false}}));
    EXPECT_EQ(s.Categories.TotalN, 2);
    EXPECT_EQ(s.Summary.Valid, 4);

    // With true, the uncategorised values 1 and 2 follow the category rows.
    Statistics::TStatistics full = CalculateStatistics(NumericVar(1), nullptr, true);
    EXPECT_EQ(Rows(full.Categories), (std::vector<TRow>{{"98", "Refused", 2, -1, false},
                                                        {"99", "Unknown", 0, -1, false},
                                                        {"1", "", 1, -1, false},
                                                        {"2", "", 1, -1, false}}));

    // No case matches 99, so the category row gets count -1 and TotalN -1, not 0.
    Statistics::TStatistics unmatched = CalculateStatistics(NumericVar(2), nullptr, false);
    EXPECT_EQ(Rows(unmatched.Categories), (std::vector<TRow>{{"99", "Unknown", -1, -1, false}}));
    EXPECT_EQ(unmatched.Categories.TotalN, -1);
}

// Categories whose value reads as NaN, in any spelling, beside ordinary ones:
// no case holds NaN or an infinity (such a case counts as system-missing), so they count 0
// and every case stays with the category of its own value, also under the
// scale rule. Weights 1, 2, 3, ... tell the cases apart.
TEST_F(StatisticsTest, NotANumberCategoriesNeverTakeTheCountOfAnotherValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Worked weights. In the first case, value 1 sits in cases 1 and 4 (1 + 4 = 5), 2 in cases 2
    // and 5 (7), and 3 in cases 3 and 6 (9). In the third case, 0 gets 1 + 5 = 6, and the SM row
    // takes the NaN case 2 plus the SM case 3, giving 5. Every NaN spelling reads back as "NaN",
    // while "-inf" keeps its text. In the scale case, 98 gets 2 + 3 = 5, and value 1 goes
    // uncounted.
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Categories;
        std::vector<double> Values;
        int Measure;
        std::vector<TRow> Rows;
    } cases[] = {
        {"NaN between 1 and 2",
         {{"1", "one"}, {"NaN", "none"}, {"2", "two"}, {"3", "three"}},
         {1, 2, 3, 1, 2, 3},
         0,
         {{"1", "one", 2, 5, false},
          {"NaN", "none", 0, 0, false},
          {"2", "two", 2, 7, false},
          {"3", "three", 2, 9, false}}},
        {"two NaN categories before the values",
         {{"NaN", "first"}, {"nan", "second"}, {"-1.5", "low"}, {"2.5", "high"}},
         {-1.5, 2.5, -1.5, 2.5},
         0,
         {{"NaN", "first", 0, 0, false},
          {"NaN", "second", 0, 0, false},
          {"-1.5", "low", 2, 4, false},
          {"2.5", "high", 2, 6, false}}},
        {"other spellings, an infinity, a NaN case and uncategorised values",
         {{"-nan", "minus"}, {"0", "zero"}, {"NAN(0x7)", "payload"}, {"-inf", "endless"}},
         {0, nan, SM, 5, 0},
         0,
         {{"NaN", "minus", 0, 0, false},
          {"0", "zero", 2, 6, false},
          {"NaN", "payload", 0, 0, false},
          {"-inf", "endless", 0, 0, false},
          {"5", "", 1, 4, false},
          {"SM", "", 2, 5, true}}},
        {"scale rule",
         {{"nan", "none"}, {"98", "refused"}, {"99", "unknown"}},
         {1, 98, 98, 99},
         3,
         {{"NaN", "none", 0, 0, false}, {"98", "refused", 2, 5, false}, {"99", "unknown", 1, 4, false}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TWriterStudy study = OneDataset(static_cast<std::uint32_t>(c.Values.size()));
        auto& v = AddNumeric(study, 1, c.Values);
        v.Categories = CategoriesOf(c.Categories);
        v.Measure = static_cast<std::uint8_t>(c.Measure);
        // Drops the study opened in the previous round before the next one is written and opened.
        MStudy.reset();
        WriteAndOpen(study);
        // The weights are 1, 2, 3, ... by case position.
        std::vector<double> weights;
        for (std::size_t i = 0; i < c.Values.size(); ++i)
            weights.push_back(double(i + 1));
        Statistics::TStatistics s = CalculateStatistics(NumericVar(1), &weights, false);
        EXPECT_EQ(Rows(s.Categories), c.Rows);
        // TotalN must equal the sum of the row counts. The third case gives 2 + 1 + 2 = 5, all of
        // its cases. The scale case gives 2 + 1 = 3, which leaves out value 1.
        double total = 0;
        for (const TRow& row : c.Rows)
            total += row.N;
        EXPECT_EQ(s.Categories.TotalN, total);
    }
}

TEST_F(StatisticsTest, DatasetWithoutCasesGivesCompleteEmptyStatistics) {
    // A dataset with zero cases.
    TWriterStudy study = OneDataset(0);
    AddNumeric(study, 1, {}).Categories = CategoriesOf({{"1", "One"}});
    Data(study).Add(DynamicString(2, u"T"));
    Data(study).Add(Date(3, u"D"));
    Dravono::TDataset& dataset = WriteAndOpen(study);
    // An empty weight vector matches the zero cases, and it makes WeightedValid 0 rather than
    // missing.
    const std::vector<double> noWeights;

    Statistics::TStatistics numeric = CalculateStatistics(NumericVar(1), &noWeights, false);
    // The category row shows count -1, as it does when nothing is counted.
    EXPECT_EQ(Rows(numeric.Categories), (std::vector<TRow>{{"1", "One", -1, -1, false}}));
    EXPECT_EQ(numeric.Categories.TotalN, -1);
    EXPECT_EQ(numeric.Summary.Valid, 0);
    EXPECT_EQ(numeric.Summary.WeightedValid, 0);
    EXPECT_EQ(numeric.Summary.Min, SM);
    EXPECT_EQ(D(numeric.Summary.Sum), SM);
    for (double figure : {D(numeric.Summary.GetMean()), D(numeric.Summary.GetWeightedMean()),
                          D(numeric.Summary.GetStdDev()), D(numeric.Summary.GetWeightedStdDev())})
        EXPECT_EQ(figure, SM);
    // String and date variables are asked without weights.
    for (const Statistics::TStatistics& s :
         {CalculateStatistics(dataset.GetDynamicStringVar(2), nullptr), CalculateStatistics(dataset.GetDateVar(3), nullptr)}) {
        EXPECT_TRUE(s.Categories.Frequencies.empty());
        EXPECT_EQ(s.Categories.TotalN, -1);
        EXPECT_EQ(s.Summary.Valid, 0);
    }
}

TEST_F(StatisticsTest, FixedStringsSkipEmptyTextsAndKeyOnTheirUtf8Text) {
    TWriterStudy study = OneDataset(7);
    auto& country = Data(study).Add(FixedString(1, u"C", 2));
    // "XX" is declared a missing value.
    country.Missing[0] = {1, "XX"};
    // "\xC4" is A with diaeresis in the ANSI code page.
    country.SetValues({"DE", "\xC4", "XX", "", "DE", "NL", "FR"});
    // The expected rows show the case "\xC4" counted under the category key "\xC3\x84".
    country.Categories = CategoriesOf({{"FR", "France"}, {"XX", "No answer"}, {"\xC3\x84", "Umlaut"}});
    Dravono::TDataset& dataset = WriteAndOpen(study);
    const std::vector<double> weights = {1, 2, 3, 4, 5, 6, 7};

    Statistics::TStatistics s = CalculateStatistics(dataset.GetFixedStringVar(1), &weights);
    // FR is case 7 (weight 7), XX case 3 (3) and "\xC4" case 2 (2). The uncategorised DE (cases 1
    // and 5, 1 + 5 = 6) and NL (case 6) follow. The empty text of case 4 is skipped together with
    // its weight 4.
    EXPECT_EQ(Rows(s.Categories), (std::vector<TRow>{{"FR", "France", 1, 7, false},
                                                     {"XX", "No answer", 1, 3, true},
                                                     {"\xC3\x84", "Umlaut", 1, 2, false},
                                                     {"DE", "", 2, 6, false},
                                                     {"NL", "", 1, 6, false}}));
    EXPECT_TRUE(s.Categories.Frequencies[0].IsText);
    // Text rows carry SM as their numeric Value.
    EXPECT_EQ(s.Categories.Frequencies[0].Value, SM);
    // Six counted cases, with weights 7 + 3 + 2 + 6 + 6 = 24.
    EXPECT_EQ(s.Categories.TotalN, 6);
    EXPECT_EQ(s.Categories.TotalWN, 24);
    // Valid leaves out XX and the empty text; WeightedValid is 24 - 3 = 21.
    EXPECT_EQ(s.Summary.Valid, 5);
    EXPECT_EQ(s.Summary.Invalid, 1);
    EXPECT_EQ(s.Summary.WeightedValid, 21);
    EXPECT_EQ(s.Summary.WeightedInvalid, 3);
    // Text has no numeric minimum or mean.
    EXPECT_EQ(s.Summary.Min, SM);
    EXPECT_EQ(D(s.Summary.GetMean()), SM);
}

TEST_F(StatisticsTest, DynamicStringsAndDatesCountValuesInKeyOrderWithoutMissingValues) {
    TWriterStudy study = OneDataset(5);
    // The empty text at case 3 is skipped.
    Data(study).Add(DynamicString(1, u"T")).SetValues({"b", "a", "", "b", "\xC3\xA9"});
    Data(study).Add(Date(2, u"D")).SetValues({StudyWriter::TStoredDate::Of(2004, 2), StudyWriter::TStoredDate::Of(2004),
                                              StudyWriter::TStoredDate(), StudyWriter::TStoredDate::Of(2003, 12, 31),
                                              StudyWriter::TStoredDate::Of(2004)});
    Dravono::TDataset& dataset = WriteAndOpen(study);
    const std::vector<double> weights = {1, 2, 3, 4, 0.5};

    Statistics::TStatistics texts = CalculateStatistics(dataset.GetDynamicStringVar(1), &weights);
    // Keys compare by bytes, so "a" and "b" precede the text whose first byte is 0xC3. b joins
    // cases 1 and 4, giving 1 + 4 = 5.
    EXPECT_EQ(Rows(texts.Categories), (std::vector<TRow>{{"a", "", 1, 2, false},
                                                         {"b", "", 2, 5, false},
                                                         {"\xC3\xA9", "", 1, 0.5, false}}));
    EXPECT_EQ(texts.Summary.Valid, 4);
    // 1 + 2 + 4 + 0.5 = 7.5; the weight 3 of the empty text is dropped.
    EXPECT_EQ(texts.Summary.WeightedValid, 7.5);
    EXPECT_EQ(texts.Summary.Invalid, 0);
    // Dynamic strings have no missing values, so Invalid is 0 and the weighted invalid figure
    // stays missing.
    EXPECT_TRUE(Statistics::IsMissingValue(texts.Summary.WeightedInvalid));

    Statistics::TStatistics dates = CalculateStatistics(dataset.GetDateVar(2), nullptr);
    // The unset date is skipped. The year 2004 alone sorts before 2004-02 and after 2003-12-31.
    EXPECT_EQ(Rows(dates.Categories), (std::vector<TRow>{{"2003-12-31", "", 1, -1, false},
                                                         {"2004", "", 2, -1, false},
                                                         {"2004-02", "", 1, -1, false}}));
    EXPECT_EQ(dates.Categories.TotalN, 4);
    EXPECT_EQ(dates.Categories.TotalWN, -1);
    // Date extremes come through MinDate and MaxDate, while the numeric Min stays SM.
    EXPECT_EQ(dates.Summary.MinDate.ToString(), "2003-12-31");
    EXPECT_EQ(dates.Summary.MaxDate.ToString(), "2004-02");
    EXPECT_EQ(dates.Summary.Min, SM);
    EXPECT_EQ(dates.Summary.Valid, 4);
}

TEST_F(StatisticsTest, HasSummaryStatisticsAsksTheOptionsOfFiguresThatHaveValues) {
    TWriterStudy study = OneDataset(2);
    auto& allOff = AddNumeric(study, 1, {1, 2});
    // Every figure switched off.
    allOff.ExtendedInfo = ExtInfo({}, R"(Valid="FALSE" Min="FALSE" Max="FALSE" Mean="FALSE" MeanWeighted="FALSE" StdDev="FALSE" StdDevWeighted="FALSE")");
    auto& weightedMeanOnly = AddNumeric(study, 2, {1, 2});
    // Only MeanWeighted and StdDevWeighted stay on.
    weightedMeanOnly.ExtendedInfo = ExtInfo({}, R"(Valid="FALSE" Min="FALSE" Max="FALSE" Mean="FALSE" StdDev="FALSE")");
    auto& dateMinOnly = Data(study).Add(Date(3, u"D"));
    dateMinOnly.SetValues({StudyWriter::TStoredDate::Of(2004), StudyWriter::TStoredDate()});
    // Only Min stays on.
    dateMinOnly.ExtendedInfo = ExtInfo({}, R"(Valid="FALSE" Max="FALSE" Mean="FALSE" MeanWeighted="FALSE" StdDev="FALSE" StdDevWeighted="FALSE")");
    Dravono::TDataset& dataset = WriteAndOpen(study);
    const std::vector<double> weights = {1, 1};

    // Asks HasSummaryStatistics with the variable's own statistics options.
    auto has = [&](int id, const Statistics::TSummaryStatistics& s) {
        return Statistics::HasSummaryStatistics(s, dataset.GetVar(id).GetStatisticsOptions());
    };
    // With every option off the answer is false, even though the weights give each figure a value.
    EXPECT_FALSE(has(1, CalculateStatistics(NumericVar(1), &weights, false).Summary));
    // Without weights, the weighted figures left on for variable 2 have no value.
    EXPECT_FALSE(has(2, CalculateStatistics(NumericVar(2), nullptr, false).Summary));
    EXPECT_TRUE(has(2, CalculateStatistics(NumericVar(2), &weights, false).Summary));
    // The date minimum 2004 has a value, and Min is on.
    EXPECT_TRUE(has(3, CalculateStatistics(dataset.GetDateVar(3), nullptr).Summary));
}

TEST_F(StatisticsTest, WeightsOfAnotherLengthBreakThePrecondition) {
    TWriterStudy study = OneDataset(3);
    AddNumeric(study, 1, {1, 2, 3});
    WriteAndOpen(study);
    // Two weights for three cases.
    const std::vector<double> weights = {1, 1};
    TCatchFailedChecks catcher;
    // The failed check's text must contain the comparison of the case count with the size of the
    // weights.
    EXPECT_NE(FailedCheckText([&] { CalculateStatistics(NumericVar(1), &weights, false); })
                  .find("Variable.GetDataset().CaseCount()==(int)Weights->size()"),
              std::string::npos);
}
