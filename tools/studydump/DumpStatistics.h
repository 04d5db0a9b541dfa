#pragma once

#include "foundation/SafePointer.h"
#include "studydump/Json.h"

namespace Dravono {
class TStudy;
class TVariable;
} // namespace Dravono

namespace BufferedStatistics {
class TBufferedStatistics;
}

namespace StudyDump {

// Writes the "statistics" member of a variable: the figures of its statistics
// page as numbers, taken from the cache as the reader takes them. Valid and
// invalid counts, minimum and maximum (numbers, or dates as text), mean and
// standard deviation, plain and, for a variable with weight variables,
// weighted; the total counts; and every row of its frequency table in the
// order its options ask for, with its value (null for system-missing),
// label, count, weighted count, missing flag and the percentage the page
// shows. Figures without a value are null.
void DumpStatistics(TJsonWriter& json, Memory::TSafePointer<Dravono::TStudy> Study,
                    BufferedStatistics::TBufferedStatistics& Cache, const Dravono::TVariable& Variable);

} // namespace StudyDump
