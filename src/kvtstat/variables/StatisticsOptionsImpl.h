#pragma once

#include "kvtstat/variables/StatisticsOptions.h"

#include <memory>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

class TExtendedVarInfo;

// The options behind TStatisticsOptions, kept as the "StatOptions" element
// of the variable's extended information. Every option is an attribute that
// is written only when it differs from its default ("FALSE" for a flag that is
// off, the order's name for "Sorting"); everything else of a stored element
// is kept and written back ahead of them.
//
// Options read from an element are read only when a setter first runs; until
// then the stored element is written back exactly as it was.
class TStatisticsOptionsImpl {
public:
    // Default options over a new empty element.
    explicit TStatisticsOptionsImpl(TExtendedVarInfo* owner);
    // Takes the "StatOptions" element over; nothing is taken when a check fails.
    TStatisticsOptionsImpl(TExtendedVarInfo* owner, XML::TElement* element);
    ~TStatisticsOptionsImpl();
    TStatisticsOptionsImpl(const TStatisticsOptionsImpl&) = delete;
    TStatisticsOptionsImpl& operator=(const TStatisticsOptionsImpl&) = delete;

    void SetWeighted(bool value) { SetFlag(MWeighted, value); }
    void SetFrequencies(bool value) { SetFlag(MFrequencies, value); }
    void SetMissingAtEnd(bool value) { SetFlag(MMissingAtEnd, value); }
    void SetSorting(TStatisticsOptions::TSorting value);
    void SetValid(bool value) { SetFlag(MValid, value); }
    void SetMin(bool value) { SetFlag(MMin, value); }
    void SetMax(bool value) { SetFlag(MMax, value); }
    void SetMean(bool value) { SetFlag(MMean, value); }
    void SetMeanWeighted(bool value) { SetFlag(MMeanWeighted, value); }
    void SetStdDev(bool value) { SetFlag(MStdDev, value); }
    void SetStdDevWeighted(bool value) { SetFlag(MStdDevWeighted, value); }

    // The element to store, owned by the options and valid until the next
    // change; null when there is nothing to store.
    const XML::TElement* GetElement();
    // Drops the built element once it was stored; the next GetElement builds it again.
    void ReleaseElement() { MBuilt.reset(); }

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void SetFlag(bool& field, bool value);
    void Changed();
    void Initialize();
    void ReadSorting();
    void BuildElement();
    void SetDefaults();

    TExtendedVarInfo* MOwner;
    // The stored element; null for default options.
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuilt;
    bool MInitialized = false;
    bool MWeighted = true;
    bool MFrequencies = true;
    bool MMissingAtEnd = true;
    TStatisticsOptions::TSorting MSorting = TStatisticsOptions::VALUE_ASCENDING;
    bool MValid = true;
    bool MMin = true;
    bool MMax = true;
    bool MMean = true;
    bool MMeanWeighted = true;
    bool MStdDev = true;
    bool MStdDevWeighted = true;
};

} // namespace KVTstat
