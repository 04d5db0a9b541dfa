#pragma once

namespace KVTstat {

class TStatisticsOptionsImpl;

// The statistics display options of one stored variable: weighting, the
// frequency table and its order, and which summary statistics are shown.
// The options are only stored; they have setters and no getters. The
// variable's extended information owns them and hands them out by reference.
class TStatisticsOptions {
public:
    // The order of the frequency table.
    enum TSorting : int {
        VALUE_ASCENDING = 0,
        VALUE_DESCENDING = 1,
        LABEL_ASCENDING = 2,
        LABEL_DESCENDING = 3,
        N_ASCENDING = 4,
        N_DESCENDING = 5,
        WN_ASCENDING = 6,
        WN_DESCENDING = 7
    };

    // Takes ownership of the implementation.
    explicit TStatisticsOptions(TStatisticsOptionsImpl* impl);
    ~TStatisticsOptions();
    TStatisticsOptions(const TStatisticsOptions&) = delete;
    TStatisticsOptions& operator=(const TStatisticsOptions&) = delete;

    void SetWeighted(bool value);
    void SetFrequencies(bool value);
    void SetMissingAtEnd(bool value);
    void SetSorting(TSorting value);
    void SetValid(bool value);
    void SetMin(bool value);
    void SetMax(bool value);
    void SetMean(bool value);
    void SetMeanWeighted(bool value);
    void SetStdDev(bool value);
    void SetStdDevWeighted(bool value);

    TStatisticsOptionsImpl& GetImpl() const { return *MImpl; }

private:
    TStatisticsOptionsImpl* MImpl;
};

} // namespace KVTstat
