#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/Date.h"

namespace KVTstat {

class TTimeSpansImpl;

// A list of time spans (start date, end date, cycle), element "TimeSpans"
// with one "TimeSpan" element per span. A span is added empty and then
// filled by its index, counted from 0.
class TTimeSpans {
public:
    explicit TTimeSpans(TTimeSpansImpl* impl);
    ~TTimeSpans();
    TTimeSpans(const TTimeSpans&) = delete;
    TTimeSpans& operator=(const TTimeSpans&) = delete;

    void Add();
    // Each raises EStudyDescriptionError "Index(i) out of bounds." outside the spans.
    void SetStart(int index, const TDate& date);
    void SetEnd(int index, const TDate& date);
    void SetCycle(int index, const TUnicode& cycle);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TTimeSpansImpl* MImpl;
};

} // namespace KVTstat
