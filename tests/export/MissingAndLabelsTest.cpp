// The missing values and value labels of a numeric variable as every writer
// takes them: as the reader tests values and shows labels.
#include "export/MissingAsRead.h"
#include "export/ValueLabels.h"
#include "foundation/Unicode.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/Category.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using KVTstat::TMissing;

// Sys marks an end of an interval slot as unset; the rows below pair it with -HUGE_VAL or HUGE_VAL
// to make ranges with open ends.
const double Sys = KVTstat::SysMissValue;

// Renders each entry as its kind name followed by its value in %g form, separated by blanks, so
// {DISCRETE, 3} gives "D3" and numeric_limits lowest gives "GE-1.79769e+308"; an empty list gives
// "". Kind must lie in 0 to 4, as it indexes the five names directly.
std::string Text(const std::vector<TMissing>& list) {
    static const char* const kinds[] = {"NONE", "D", "I", "GE", "LE"};
    std::string text;
    for (const TMissing& missing : list) {
        char number[64];
        std::snprintf(number, sizeof number, "%g", missing.Value);
        text += std::string(text.empty() ? "" : " ") + kinds[missing.Kind] + number;
    }
    return text;
}

// Two INTERVAL slots form one range and Sys stands for an unset end: {Sys, 0} becomes "up to 0"
// (LE0), {90, Sys} becomes "from 90" (GE90). Discrete slots holding Sys or NaN, and open-ended
// slots bounded by Sys or an infinity, drop out. A slot with no kind ends the list, so the D1
// after an empty second slot and the D9 after an empty first slot yield nothing.
TEST(MissingAsRead, SlotsBecomeWhatTheReaderCountsAsMissing) {
    const double nan = std::nan("");
    const struct {
        TMissing Slots[3];
        const char* Expected;
    } cases[] = {
        {{{KVTstat::INTERVAL, Sys}, {KVTstat::INTERVAL, 0}, {KVTstat::DISCRETE, 3}}, "LE0 D3"},
        {{{KVTstat::INTERVAL, 90}, {KVTstat::INTERVAL, Sys}, {}}, "GE90"},
        {{{KVTstat::INTERVAL, 1}, {KVTstat::INTERVAL, 5}, {KVTstat::DISCRETE, 9}}, "I1 I5 D9"},
        {{{KVTstat::INTERVAL, Sys}, {KVTstat::INTERVAL, Sys}, {KVTstat::DISCRETE, 5}}, "D5"},
        {{{KVTstat::INTERVAL, -HUGE_VAL}, {KVTstat::INTERVAL, 2}, {}}, "LE2"},
        {{{KVTstat::DISCRETE, 0}, {}, {KVTstat::DISCRETE, 1}}, "D0"},
        {{{}, {KVTstat::DISCRETE, 9}, {}}, ""},
        {{{KVTstat::DISCRETE, 1}, {KVTstat::GREATER_EQUAL, 7}, {KVTstat::LESS_EQUAL, -1}}, "D1 GE7 LE-1"},
        {{{KVTstat::DISCRETE, Sys}, {KVTstat::DISCRETE, nan}, {KVTstat::DISCRETE, 2}}, "D2"},
        {{{KVTstat::GREATER_EQUAL, Sys}, {KVTstat::LESS_EQUAL, -HUGE_VAL}, {KVTstat::DISCRETE, 4}}, "D4"},
        // Both ends open: every value, unless neither end is set.
        {{{KVTstat::INTERVAL, -HUGE_VAL}, {KVTstat::INTERVAL, Sys}, {}}, "GE-1.79769e+308"},
        {{{KVTstat::INTERVAL, Sys}, {KVTstat::INTERVAL, HUGE_VAL}, {KVTstat::DISCRETE, 3}}, "GE-1.79769e+308 D3"},
        {{{KVTstat::INTERVAL, -HUGE_VAL}, {KVTstat::INTERVAL, HUGE_VAL}, {}}, "GE-1.79769e+308"},
        {{{KVTstat::INTERVAL, Sys}, {KVTstat::INTERVAL, -HUGE_VAL}, {}}, ""},
        {{{KVTstat::INTERVAL, HUGE_VAL}, {KVTstat::INTERVAL, Sys}, {}}, ""},
    };
    // The three slots go in as one list, in slot order, since the result depends on which slots
    // follow which.
    for (const auto& c : cases)
        EXPECT_EQ(Text(KVTstatExport::NumericMissingAsRead({c.Slots[0], c.Slots[1], c.Slots[2]})), c.Expected)
            << c.Expected;
    // "Up to the largest double" covers every value.
    const auto all = KVTstatExport::NumericMissingAsRead({TMissing(KVTstat::LESS_EQUAL, Sys), {}, {}});
    // A single "up to" bound that covers every value collapses to one entry, just like the rows
    // with both ends open.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].Kind, KVTstat::GREATER_EQUAL);
    EXPECT_EQ(all[0].Value, std::numeric_limits<double>::lowest());
}

// Builds a category from its value text with the label wrapped as TUnicode, the form the category
// stores.
KVTstat::TCategory Category(const std::string& value, const std::string& label) {
    KVTstat::TCategory category(value);
    category.SetLabel(TUnicode(label));
    return category;
}

// Lists each category as "value=label", separated by blanks, in the order the categories hold
// them.
std::string Labels(KVTstat::TCategories categories) {
    std::string text;
    for (int i = 0; i < categories.Count(); ++i)
        text += (i ? " " : "") + categories.Get(i).GetValue() + "=" + categories.Get(i).GetLabel().GetValue();
    return text;
}

// Only values written in plain number form keep a label, so "01", "1.0" and "02" never take over
// the labels of 1 and 2, and "5+" and "nan" label nothing.
TEST(NumericValueLabels, OneLabelPerNumberAndNoLabelForOtherCodes) {
    KVTstat::TCategories categories;
    for (const auto& [value, label] : std::vector<std::pair<std::string, std::string>>{
             {"01", "Odd code"}, {"2", "Female"}, {"5+", "Five or more"}, {"1", "Male"}, {"1.0", "One again"},
             {"02", "Two again"}, {"nan", "Not a number"}, {"0.5", "Half"}})
        categories.Add(Category(value, label));
    KVTstat::TCategories labels = KVTstatExport::NumericValueLabels(categories);
    EXPECT_EQ(Labels(labels), "1=Male 2=Female 0.5=Half");
    EXPECT_EQ(KVTstatExport::NumericLabelOf(labels, 1), "Male");
    // A number with no label gives an empty text rather than failing.
    EXPECT_EQ(KVTstatExport::NumericLabelOf(labels, 3), "");
}

// Values are compared after the cut and with their trailing blanks gone, so "a " and "a" collide.
// The category whose own value is "a" wins even though it comes second. "b " and "b  ", neither
// exact, keep the first. "abcdefghij" cut to "abcdefgh" yields to "abcdefgh".
TEST(StringValueLabels, OneLabelPerValueAsWrittenTheValuesOwnCategoryFirst) {
    KVTstat::TCategories categories;
    for (const auto& [value, label] :
         std::vector<std::pair<std::string, std::string>>{{"a ", "a with blank"},
                                                          {"a", "lower a"},
                                                          {"b ", "b, one blank"},
                                                          {"b  ", "b, two blanks"},
                                                          {"abcdefghij", "cut to abcdefgh"},
                                                          {"abcdefgh", "abcdefgh itself"},
                                                          {"  ", "blanks"},
                                                          {"\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBCx", "four \xC3\xBC"}})
        categories.Add(Category(value, label));
    // As an 8-byte field holds them: cut to 8 bytes, never inside a character.
    const auto labels = KVTstatExport::StringValueLabels(
        categories, [](const std::string& value) { return Unicode::CutUTF8(value, 8); });
    std::string text;
    for (const auto& label : labels)
        text += "[" + label.Value + "]=" + label.Label + " ";
    // The four two-byte characters fill all 8 bytes, so the "x" is dropped, and two blanks shrink
    // to the empty value.
    EXPECT_EQ(text, "[a]=lower a [b]=b, one blank [abcdefgh]=abcdefgh itself []=blanks "
                    "[\xC3\xBC\xC3\xBC\xC3\xBC\xC3\xBC]=four \xC3\xBC ");
}

} // namespace
