#pragma once

#include "studydump/Json.h"

#include <functional>

namespace Dravono {
class TVariable;
}

namespace StudyDump {

// Prints every field of a variable as one JSON object: the common record,
// the fields of its kind, missing values, categories with their levels,
// extended information, statistics options, with Docs its documentation,
// and the values of its first Cases cases (numbers as numbers, system-missing as null,
// texts as strings, dates as "YYYY", "YYYY-MM" or "YYYY-MM-DD"). Extra, when
// given, writes further members of the object last.
void DumpVariable(TJsonWriter& json, const Dravono::TVariable& variable, long Cases, bool Docs,
                  const std::function<void(TJsonWriter&)>& Extra = nullptr);

} // namespace StudyDump
