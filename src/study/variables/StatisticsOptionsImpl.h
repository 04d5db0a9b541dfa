#pragma once

#include "study/variables/StatisticsOptions.h"

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TExtendedVarInfo;

// The StatOptions element: read on the first request for a value, keeping
// what it does not know; rebuilt from that rest and the values that differ
// from the defaults (all flags true, sorting by value ascending).
class TStatisticsOptionsImpl {
public:
    // Default options over a new empty StatOptions element.
    explicit TStatisticsOptionsImpl(TExtendedVarInfo* Owner);
    // Takes the StatOptions element; it is read on the first request.
    TStatisticsOptionsImpl(TExtendedVarInfo* Owner, XML::TElement* Element);
    // An initialized copy without owner.
    explicit TStatisticsOptionsImpl(const Dravono::TStatisticsOptions& Other);
    TStatisticsOptionsImpl(const TStatisticsOptionsImpl&) = delete;
    TStatisticsOptionsImpl& operator=(const TStatisticsOptionsImpl&) = delete;
    ~TStatisticsOptionsImpl();

    bool GetWeighted();
    bool GetFrequencies();
    bool GetMissingAtEnd();
    Dravono::TStatisticsOptions::TSorting GetSorting();
    bool GetValid();
    bool GetMin();
    bool GetMax();
    bool GetMean();
    bool GetMeanWeighted();
    bool GetStdDev();
    bool GetStdDevWeighted();

    // The element to write, or null when there is nothing to write; built
    // once and owned here.
    const XML::TElement* GetElement();

private:
    void Initialize();
    void ReadSorting();
    void SetDefaults();
    void Require() {
        if (!MInitialized)
            Initialize();
    }
    void BuildElement();

    [[maybe_unused]] TExtendedVarInfo* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuiltElement;
    bool MBuilt = false;
    bool MInitialized = false;
    bool MWeighted = true;
    bool MFrequencies = true;
    bool MMissingAtEnd = true;
    Dravono::TStatisticsOptions::TSorting MSorting = Dravono::TStatisticsOptions::VALUE_ASCENDING;
    bool MValid = true;
    bool MMin = true;
    bool MMax = true;
    bool MMean = true;
    bool MMeanWeighted = true;
    bool MStdDev = true;
    bool MStdDevWeighted = true;
};

} // namespace DravonoImpl
