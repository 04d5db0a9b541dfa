#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/SafePointer.h"

#include <string>

namespace Dravono {
class TStudy;
}

namespace BufferedStatistics {
class TBufferedStatistics;
}

namespace Statistics {
struct TCategoryFrequency;
}

namespace DravonoPublisher {

// The share in percent, rounded half up to one decimal from the exact ratio,
// that the page shows for a counted row that is no missing value: of the
// weighted valid count when Weighted, else of the valid count; 0 when that
// total is not above 0.
double SharePercent(const Statistics::TCategoryFrequency& Row, bool Weighted);

// Renders the statistics of one variable as an HTML page.
class TStatisticsPreview : public TCopyProtected {
public:
    ~TStatisticsPreview() override = default;
    virtual std::string GetFormattedStatistics(Memory::TSafePointer<Dravono::TStudy> Study, int VarID,
                                               BufferedStatistics::TBufferedStatistics& Cache) = 0;
};

// The statistics page of the reader: a frequency table with counts and
// percentage bars (or, without frequencies, the documented categories) and a
// summary table, each switched and ordered by the variable's statistics
// options. The figures come from the cache. The page is one font element of
// 7-bit text, every line ended by LF.
class TDravonoStatPreview : public TStatisticsPreview {
public:
    std::string GetFormattedStatistics(Memory::TSafePointer<Dravono::TStudy> Study, int VarID,
                                       BufferedStatistics::TBufferedStatistics& Cache) override;
};

} // namespace DravonoPublisher
