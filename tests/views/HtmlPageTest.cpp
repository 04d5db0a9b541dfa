// The conventions every page shares: escaping, the frame, the value texts and
// the label of a template item.

#include "views/HtmlPage.h"
#include "views/ValueTexts.h"

#include "foundation/FailedCheck.h"
#include "study/resources/ResDescValues.h"
#include "study/variables/Missing.h"
#include "templates/TabItems.h"
#include "templates/TemplateItemsDesc.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using namespace Views;

// The rows pin the rules. In a run of spaces the first stays and each later one becomes "&nbsp;".
// CR is dropped and LF becomes "<br/>". "<", "&" and the double quote are escaped, while ">" and
// the single quote pass. Tabs, control bytes and multibyte UTF-8 pass unchanged.
TEST(EncodeHTML, EscapesMarkupLineBreaksAndSpaceRuns) {
    const struct {
        std::string Text;
        std::string Html;
    } cases[] = {
        {"", ""},
        {"a  b", "a &nbsp;b"},
        {"   ", " &nbsp;&nbsp;"},
        {"a\r\nb", "a<br/>b"},
        {"a\rb", "ab"},
        {"a\nb", "a<br/>b"},
        {"a\n b", "a<br/> b"},
        {"<>&\"'", "&lt;>&amp;&quot;'"},
        {"tab\there", "tab\there"},
        // UTF-8 passes unchanged: pages are Unicode.
        {"Ærø \xE6\x97\xA5\xE6\x9C\xAC  \xF0\x9F\x98\x80", "Ærø \xE6\x97\xA5\xE6\x9C\xAC &nbsp;\xF0\x9F\x98\x80"},
        {"\x01\x1F", "\x01\x1F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeHTML(TUnicode(c.Text)), c.Html) << c.Text;
}

TEST(EncodeHTML, IsLinearInALongText) {
    // 200000 spaces encode to one space and 199999 "&nbsp;" of six bytes each. The size checked is
    // therefore 1 + 199999 × 6.
    std::string text(200000, ' ');
    std::string html = EncodeHTML(std::string_view(text));
    EXPECT_EQ(html.size(), 1 + (text.size() - 1) * 6);
}

// OpenPage and ClosePage wrap the page in one font element.
TEST(PageFrame, IsOneFontElementWithLfLines) {
    std::ostringstream out;
    OpenPage(out);
    WriteHeading(out, TUnicode("A <b>"));
    WriteValueLine(out, "1");
    WriteFixedHeading(out, "<h5>Type</h5>");
    ClosePage(out);
    // The WriteHeading text is escaped, while WriteFixedHeading writes its markup as given. Each
    // line ends in a bare LF.
    EXPECT_EQ(out.str(), "<font face=\"Arial Unicode MS, VERDANA, ARIAL, HELVETICA\" size=-2>\n"
                         "<h5>A &lt;b></h5>\n"
                         "1<br/>\n"
                         "<h5>Type</h5>\n"
                         "</font>\n");
}

TEST(ValueTexts, CodedValues) {
    EXPECT_EQ(BoolToString(true), "Yes");
    EXPECT_EQ(BoolToString(false), "No");
    // System-missing prints as "*", and a whole double prints without a fractional part.
    EXPECT_EQ(ValueToString(GetSysMissing()), "*");
    EXPECT_EQ(ValueToString(3.0), "3");
    EXPECT_EQ(ValueToString(2.5), "2.5");
    EXPECT_EQ(ValueToString(-0.125), "-0.125");
    EXPECT_EQ(VarTypeToString(0), "Numeric");
    EXPECT_EQ(VarTypeToString(3), "Date");
    EXPECT_EQ(MeasureToString(0), "Undefined");
    EXPECT_EQ(MeasureToString(3), "Scale");
    // Missing types 0 and 1 give no prefix. 2 gives the interval joiner "..", and 3 and 4 give the
    // comparison signs.
    EXPECT_EQ(MissingTypeToText(0), "");
    EXPECT_EQ(MissingTypeToText(1), "");
    EXPECT_EQ(MissingTypeToText(2), "..");
    EXPECT_EQ(MissingTypeToText(3), ">=");
    EXPECT_EQ(MissingTypeToText(4), "<=");
    EXPECT_EQ(VarGroupTypeToString(0), "section");
    EXPECT_EQ(VarGroupTypeToString(1), "multipleResp");
    EXPECT_EQ(VarGroupTypeToString(13), "other");
}

TEST(ValueTexts, CodeOutsideItsTableIsABrokenInvariant) {
    // The catcher turns failed checks into text that FailedCheckText can return, instead of
    // stopping the run.
    TCatchFailedChecks catching;
    const struct {
        std::function<void()> Call;
        std::string Message;
    } cases[] = {
        {[] { VarTypeToString(4); }, "Unknown variable type."},
        {[] { VarTypeToString(-1); }, "Unknown variable type."},
        {[] { MeasureToString(4); }, "Unknown measure type."},
        {[] { MissingTypeToText(5); }, "Unknown missing type."},
        {[] { VarGroupTypeToString(14); }, "Unknown variable group type."},
    };
    // Only the message fragment is required in the failure text, so surrounding context may vary.
    for (const auto& c : cases)
        EXPECT_NE(FailedCheckText(c.Call).find(c.Message), std::string::npos) << c.Message;
}

// Builds a date in which a year, month or day of 0 or less stays unset. A time is set only when
// hours is 0 or more, and minutes is then used with it.
Dravono::TDate ResDate(int year, int month, int day, int hours = -1, int minutes = -1) {
    Utils::TDate date;
    if (year > 0)
        date.SetYear(year);
    if (month > 0)
        date.SetMonth(month);
    if (day > 0)
        date.SetDay(day);
    Dravono::TDate result;
    result.SetDate(date);
    if (hours >= 0)
        result.SetTime(hours, minutes);
    return result;
}

TEST(ValueTexts, DateWithTime) {
    // An unset month or day prints as 01. A time adds "T" and zero-padded hours and minutes. A
    // date without a year prints as empty text.
    EXPECT_EQ(DateToString(ResDate(2004, 0, 0)), "2004-01-01");
    EXPECT_EQ(DateToString(ResDate(2004, 3, 0)), "2004-03-01");
    EXPECT_EQ(DateToString(ResDate(2004, 11, 25, 9, 5)), "2004-11-25T09:05");
    EXPECT_EQ(DateToString(ResDate(2004, 11, 25)), "2004-11-25");
    EXPECT_EQ(DateToString(ResDate(0, 0, 0)), "");
}

// The item's own label wins. Next comes the catalogue label for its id, and the error text only
// when the id is not in the catalogue.
TEST(ItemLabel, OwnLabelThenCatalogueThenErrorText) {
    Templates::TTemplateItemsDesc catalogue;
    Templates::TItemDesc described("described");
    described.SetLabel(TUnicode("From catalogue"));
    catalogue.Add(described);
    catalogue.Add(Templates::TItemDesc("emptyLabel"));

    auto item = [](const std::string& id, const std::string& label) {
        // The item is built as an attribute item and held through a shared pointer to its TTabItem
        // base.
        Memory::TShared<Templates::TTabItem> shared(new Templates::TAttributeItem(id));
        shared->SetLabel(TUnicode(label));
        return shared;
    };
    EXPECT_EQ(GetItemLabel(item("described", "Own"), catalogue), "Own");
    EXPECT_EQ(GetItemLabel(item("described", ""), catalogue), "From catalogue");
    // A catalogued id with an empty label yields empty text, not the error text.
    EXPECT_EQ(GetItemLabel(item("emptyLabel", ""), catalogue), "");
    EXPECT_EQ(GetItemLabel(item("unknown", ""), catalogue), "***Error: No Label Found***");
}

} // namespace
