/*
 * Turns each kind of study value into the lines of an item: TItemLines holds Shown, which says
 * whether the item appears, and Lines, the HTML of each value line. The HasContent overloads
 * answer the same question without building lines. A list is shown as soon as it has records, even
 * when some lines are empty or left out. Text is encoded with EncodeHTML, and dates are formatted
 * by their own ToString or by DateToString.
 */
#include "views/ItemLines.h"

#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/TimeSpans.h"
#include "study/resources/ResDescValues.h"
#include "study/variables/Universe.h"
#include "views/HtmlPage.h"
#include "views/ValueTexts.h"

namespace Views {

namespace {

TItemLines TextLines(const std::string& text) {
    // Empty text gives an item that is not shown and has no lines; any other text gives one
    // encoded line.
    if (text.empty())
        return {};
    return {true, {EncodeHTML(std::string_view(text))}};
}

// One line per record, the record's first text; an empty one still gives a line.
template <class TList, class TFirst>
TItemLines FirstTextLines(const TList& list, TFirst first) {
    TItemLines result;
    // Shown depends only on the record count, so a list of records whose names are all empty still
    // gives an item with empty lines.
    result.Shown = list.Count() > 0;
    for (int i = 0; i < list.Count(); ++i)
        result.Lines.push_back(EncodeHTML(first(list.Get(i))));
    return result;
}

} // namespace

TItemLines ValueLines(bool value) {
    // A boolean is always shown, true or false, as the one line from BoolToString.
    return {true, {BoolToString(value)}};
}

TItemLines ValueLines(const std::string& text) {
    return TextLines(text);
}

TItemLines ValueLines(const Dravono::TLinkedText& value) {
    return TextLines(value.GetText().GetValue());
}

TItemLines ValueLines(const Dravono::TLinkedTextList& value) {
    TItemLines result;
    result.Shown = value.Count() > 0;
    // Empty entries are skipped, yet the item stays shown, so a list of only empty texts gives a
    // heading with no lines.
    for (int i = 0; i < value.Count(); ++i) {
        TUnicode text = value.Get(i).GetText();
        if (!text.IsEmpty())
            result.Lines.push_back(EncodeHTML(text));
    }
    return result;
}

TItemLines ValueLines(const Utils::TDate& value) {
    // A date without a year counts as no value.
    if (!value.HasYear())
        return {};
    return {true, {value.ToString()}};
}

TItemLines ValueLines(const Dravono::TProducers& value) {
    return FirstTextLines(value, [](const Dravono::TProducer& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TFundings& value) {
    TItemLines result;
    result.Shown = value.Count() > 0;
    for (int i = 0; i < value.Count(); ++i) {
        Dravono::TFunding funding = value.Get(i);
        // A record with grant "G1" and agency "A" gives "G1 - A"; a record with only the agency
        // gives "A"; a record with neither gives no line.
        if (!funding.GrantNumber.IsEmpty()) {
            std::string line = EncodeHTML(funding.GrantNumber);
            if (!funding.Agency.IsEmpty())
                line += " - " + EncodeHTML(funding.Agency);
            result.Lines.push_back(line);
        } else if (!funding.Agency.IsEmpty()) {
            result.Lines.push_back(EncodeHTML(funding.Agency));
        }
    }
    return result;
}

TItemLines ValueLines(const Dravono::TAuthors& value) {
    return FirstTextLines(value, [](const Dravono::TAuthor& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TAcknowledgments& value) {
    return FirstTextLines(value, [](const Dravono::TAcknowledgment& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TDistributors& value) {
    return FirstTextLines(value, [](const Dravono::TDistributor& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TContacts& value) {
    return FirstTextLines(value, [](const Dravono::TContact& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TKeywords& value) {
    return FirstTextLines(value, [](const Dravono::TKeyword& r) { return r.Text; });
}

TItemLines ValueLines(const Dravono::TTimeSpans& value) {
    TItemLines result;
    result.Shown = value.Count() > 0;
    for (int i = 0; i < value.Count(); ++i) {
        Utils::TDate start = value.GetStart(i);
        Utils::TDate end = value.GetEnd(i);
        TUnicode cycle = value.GetCycle(i);
        std::string line;
        // With start S, end E and cycle C, the line is "S - E - C"; with only an end it begins
        // with " - E"; the cycle is added only when at least one date has a year, so a span with
        // no dates gives an empty line.
        if (start.HasYear())
            line += start.ToString();
        if (end.HasYear())
            line += " - " + end.ToString();
        if ((start.HasYear() || end.HasYear()) && !cycle.IsEmpty())
            line += " - " + EncodeHTML(cycle);
        result.Lines.push_back(line);
    }
    return result;
}

TItemLines ValueLines(const Dravono::TCountries& value) {
    return FirstTextLines(value, [](const Dravono::TCountry& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TDataCollectors& value) {
    return FirstTextLines(value, [](const Dravono::TDataCollector& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TStorageLocations& value) {
    return FirstTextLines(value, [](const Dravono::TStorageLocation& r) { return r.Name; });
}

TItemLines ValueLines(const Dravono::TUniverse& value) {
    // A universe is shown as its plain text, through the TUnicode overload.
    return ValueLines(value.GetText());
}

bool HasContent(bool) {
    // This matches ValueLines(bool), which always shows a line.
    return true;
}

bool HasContent(const std::string& text) {
    return !text.empty();
}

bool HasContent(const Dravono::TLinkedText& value) {
    return value.HasContent();
}

bool HasContent(const Dravono::TLinkedTextList& value) {
    return value.HasContent();
}

bool HasContent(const Utils::TDate& value) {
    return value.HasYear();
}

bool HasContent(const Dravono::TProducers& value) {
    // Lists count as having content once they hold a record, whatever their texts, which matches
    // when the ValueLines overloads set Shown.
    return value.Count() > 0;
}
bool HasContent(const Dravono::TFundings& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TAuthors& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TAcknowledgments& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TDistributors& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TContacts& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TKeywords& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TTimeSpans& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TCountries& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TDataCollectors& value) {
    return value.Count() > 0;
}
bool HasContent(const Dravono::TStorageLocations& value) {
    return value.Count() > 0;
}

bool HasContent(const Dravono::TUniverse& value) {
    return value.HasContent();
}

namespace {

// Same scheme as the time-span lines, without a cycle: both years give "S - E", only an end gives
// " - E", and no years give an empty string.
std::string RangeLine(const Dravono::TDateRange& range) {
    Dravono::TDate start = range.GetStart();
    Dravono::TDate end = range.GetEnd();
    std::string line;
    if (start.GetDate().HasYear())
        line += DateToString(start);
    if (end.GetDate().HasYear())
        line += " - " + DateToString(end);
    return line;
}

} // namespace

TItemLines ValueLines(const TUnicode& text) {
    return TextLines(text.GetValue());
}

TItemLines ValueLines(const Dravono::TStringList& value) {
    TItemLines result;
    // Shown comes from the list's own HasContent, while the lines leave out empty entries.
    result.Shown = value.HasContent();
    for (int i = 0; i < value.Count(); ++i) {
        TUnicode entry = value.Get(i);
        if (!entry.IsEmpty())
            result.Lines.push_back(EncodeHTML(entry));
    }
    return result;
}

TItemLines ValueLines(const Dravono::TDate& value) {
    if (!value.GetDate().HasYear())
        return {};
    return {true, {DateToString(value)}};
}

TItemLines ValueLines(const Dravono::TDateList& value) {
    TItemLines result;
    result.Shown = value.HasContent();
    for (int i = 0; i < value.Count(); ++i)
        result.Lines.push_back(DateToString(value.Get(i)));
    return result;
}

TItemLines ValueLines(const Dravono::TDateRange& value) {
    // A range with no content gives no item, so RangeLine is only called for a range that has
    // content.
    if (!value.HasContent())
        return {};
    return {true, {RangeLine(value)}};
}

TItemLines ValueLines(const Dravono::TDatePeriods& value) {
    TItemLines result;
    result.Shown = value.HasContent();
    for (int i = 0; i < value.Count(); ++i) {
        Dravono::TDateRange range = value.Get(i);
        // Ranges without content are skipped, so the line count can be lower than Count().
        if (range.HasContent())
            result.Lines.push_back(RangeLine(range));
    }
    return result;
}

bool HasContent(const TUnicode& text) {
    return !text.IsEmpty();
}
bool HasContent(const Dravono::TStringList& value) {
    return value.HasContent();
}
bool HasContent(const Dravono::TDate& value) {
    // Like ValueLines for this type, only the year decides whether a date has content.
    return value.GetDate().HasYear();
}
bool HasContent(const Dravono::TDateList& value) {
    return value.HasContent();
}
bool HasContent(const Dravono::TDateRange& value) {
    return value.HasContent();
}
bool HasContent(const Dravono::TDatePeriods& value) {
    return value.HasContent();
}

} // namespace Views
