#pragma once

#include "views/statistics/Figure.h"

#include <string>

namespace XML {
class TElement;
}

namespace Dravono {
class TStatisticsOptions;
}

namespace Statistics {
struct TSummaryStatistics;
}

namespace DDI {

// The number text of a statistic, as the statistics page writes it: integers
// as such, other values with three decimals (three significant digits below
// 1).
std::string StatisticText(const Statistics::TFigure& value);

// The "sumStat" elements that the options ask for: valid and (with
// invalidCounts) invalid counts, minimum, maximum, mean and standard
// deviation, plain and weighted, each only where it has a value.
void WriteSumStat(XML::TElement& var, const Dravono::TStatisticsOptions& options,
                  const Statistics::TSummaryStatistics& summary, bool invalidCounts);

} // namespace DDI
