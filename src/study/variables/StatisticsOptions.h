/*
 * Declares the read-only handle for a variable's statistics options. Every getter goes to an owned
 * implementation object, which reads the stored options the first time any value is asked for.
 */
#pragma once

#include <memory>

namespace DravonoImpl {
class TStatisticsOptionsImpl;
}

namespace Dravono {

// Which statistics a variable shows and how its frequency table is ordered.
// Read-only; a copy is independent of its source.
class TStatisticsOptions {
public:
    // The implementation maps each value to and from an attribute text spelled exactly like its
    // identifier, for example N_DESCENDING.
    enum TSorting {
        VALUE_ASCENDING = 0,
        VALUE_DESCENDING = 1,
        LABEL_ASCENDING = 2,
        LABEL_DESCENDING = 3,
        N_ASCENDING = 4,
        N_DESCENDING = 5,
        WN_ASCENDING = 6,
        WN_DESCENDING = 7,
    };

    explicit TStatisticsOptions(DravonoImpl::TStatisticsOptionsImpl* Impl);
    TStatisticsOptions(const TStatisticsOptions& Other);
    // Only copy construction makes a second object; it builds a new implementation instead of
    // sharing the source's.
    TStatisticsOptions& operator=(const TStatisticsOptions&) = delete;
    ~TStatisticsOptions();

    bool GetWeighted() const;
    bool GetFrequencies() const;
    bool GetMissingAtEnd() const;
    TSorting GetSorting() const;
    bool GetValid() const;
    bool GetMin() const;
    bool GetMax() const;
    bool GetMean() const;
    bool GetMeanWeighted() const;
    bool GetStdDev() const;
    bool GetStdDevWeighted() const;

    // The pointer stays owned by this object and is valid only as long as this object lives.
    DravonoImpl::TStatisticsOptionsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TStatisticsOptionsImpl> MImpl;
};

} // namespace Dravono
