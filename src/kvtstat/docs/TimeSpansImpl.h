#pragma once

#include "kvtstat/Date.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/TimeSpans.h"

#include <memory>
#include <string>
#include <vector>

namespace KVTstat {

class TSummaryDataDescriptionImpl;

// Unlike the other lists, the time spans read without consuming: the element
// read stays held unchanged, and is what the list writes, until the first
// change; from then on the list writes what it builds from its spans.
class TTimeSpansImpl {
public:
    struct TTimeSpan {
        TDate Start;
        TDate End;
        TUnicode Cycle;
    };

    explicit TTimeSpansImpl(TSummaryDataDescriptionImpl* owner);
    // Takes the element over on success.
    TTimeSpansImpl(TSummaryDataDescriptionImpl* owner, XML::TElement* element);
    ~TTimeSpansImpl();
    TTimeSpansImpl(const TTimeSpansImpl&) = delete;
    TTimeSpansImpl& operator=(const TTimeSpansImpl&) = delete;

    void Add();
    void SetStart(int index, const TDate& date);
    void SetEnd(int index, const TDate& date);
    void SetCycle(int index, const TUnicode& cycle);
    const std::vector<TTimeSpan>& Items() const { return MItems; }

    bool HasContent() const { return !MItems.empty(); }
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();
    TTimeSpan& CheckIndex(int index);

    TSummaryDataDescriptionImpl* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MElement;
    std::vector<TTimeSpan> MItems;
};

} // namespace KVTstat
