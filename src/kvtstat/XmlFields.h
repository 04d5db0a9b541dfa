#pragma once

#include "kvtstat/Date.h"

#include <string>

namespace XML {
class TElement;
}

// The module's routines that read fields out of documentation elements and
// write them in. Readers consume what they read, so that what they do not
// know stays in the element and is written back.
namespace KVTstat {

// The date of the first child of that name ("y", "m" and, only with "m", "d");
// the empty date when there is none or when any part fails. With Remove the
// child is removed whatever it held.
TDate ReadDate(XML::TElement& element, const std::string& name, bool remove);
TDate ReadDate(XML::TElement& element);

// Appends a child of that name with "y", then "m" and "d" as far as set;
// nothing for a date without year.
void InsertDate(XML::TElement& element, const std::string& name, const TDate& date);
void InsertDate(XML::TElement& element, const TDate& date);

} // namespace KVTstat
