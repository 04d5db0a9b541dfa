#pragma once

// The value lines and the content test of each kind of documentation value,
// shared by every page laid out by a template. Lines holds the HTML of each
// value line without its closing "<br/>"; Shown says whether the item is
// written at all (a shown list may have no lines: only its heading appears).

#include "foundation/Date.h"
#include "foundation/Unicode.h"

#include <string>
#include <vector>

namespace Dravono {
class TLinkedText;
class TLinkedTextList;
class TProducers;
class TFundings;
class TAuthors;
class TAcknowledgments;
class TDistributors;
class TContacts;
class TKeywords;
class TTimeSpans;
class TCountries;
class TDataCollectors;
class TStorageLocations;
class TUniverse;
class TStringList;
class TDate;
class TDateList;
class TDateRange;
class TDatePeriods;
} // namespace Dravono

namespace Views {

struct TItemLines {
    bool Shown = false;
    std::vector<std::string> Lines;
};

TItemLines ValueLines(bool value);
TItemLines ValueLines(const std::string& text);
TItemLines ValueLines(const Dravono::TLinkedText& value);
TItemLines ValueLines(const Dravono::TLinkedTextList& value);
TItemLines ValueLines(const Utils::TDate& value);
TItemLines ValueLines(const Dravono::TProducers& value);
TItemLines ValueLines(const Dravono::TFundings& value);
TItemLines ValueLines(const Dravono::TAuthors& value);
TItemLines ValueLines(const Dravono::TAcknowledgments& value);
TItemLines ValueLines(const Dravono::TDistributors& value);
TItemLines ValueLines(const Dravono::TContacts& value);
TItemLines ValueLines(const Dravono::TKeywords& value);
TItemLines ValueLines(const Dravono::TTimeSpans& value);
TItemLines ValueLines(const Dravono::TCountries& value);
TItemLines ValueLines(const Dravono::TDataCollectors& value);
TItemLines ValueLines(const Dravono::TStorageLocations& value);
TItemLines ValueLines(const Dravono::TUniverse& value);
// Resource-description values: list entries and ranges without content are
// left out; dates are written with DateToString.
TItemLines ValueLines(const TUnicode& text);
TItemLines ValueLines(const Dravono::TStringList& value);
TItemLines ValueLines(const Dravono::TDate& value);
TItemLines ValueLines(const Dravono::TDateList& value);
TItemLines ValueLines(const Dravono::TDateRange& value);
TItemLines ValueLines(const Dravono::TDatePeriods& value);

// Whether a value counts as content when the tree decides which tabs get a
// node. Wider than Shown: a link without text, or a universe that excludes
// without text, is content that writes nothing.
bool HasContent(bool value);
bool HasContent(const std::string& text);
bool HasContent(const Dravono::TLinkedText& value);
bool HasContent(const Dravono::TLinkedTextList& value);
bool HasContent(const Utils::TDate& value);
bool HasContent(const Dravono::TProducers& value);
bool HasContent(const Dravono::TFundings& value);
bool HasContent(const Dravono::TAuthors& value);
bool HasContent(const Dravono::TAcknowledgments& value);
bool HasContent(const Dravono::TDistributors& value);
bool HasContent(const Dravono::TContacts& value);
bool HasContent(const Dravono::TKeywords& value);
bool HasContent(const Dravono::TTimeSpans& value);
bool HasContent(const Dravono::TCountries& value);
bool HasContent(const Dravono::TDataCollectors& value);
bool HasContent(const Dravono::TStorageLocations& value);
bool HasContent(const Dravono::TUniverse& value);
bool HasContent(const TUnicode& text);
bool HasContent(const Dravono::TStringList& value);
bool HasContent(const Dravono::TDate& value);
bool HasContent(const Dravono::TDateList& value);
bool HasContent(const Dravono::TDateRange& value);
bool HasContent(const Dravono::TDatePeriods& value);

} // namespace Views

namespace Views {

// What a page knows of one template item after reading its value.
struct TItemValue {
    bool HasContent = false;
    TItemLines Lines;
};

} // namespace Views
