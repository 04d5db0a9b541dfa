#pragma once

#include "foundation/Unicode.h"

// The two lists of a production statement: producers ("Producers", items
// "Producer") and fundings ("Fundings", items "Funding"). Lists only grow.
namespace KVTstat {

class TProducersImpl;
class TFundingsImpl;

struct TProducer {
    TUnicode Name;
    TUnicode Abbreviation;
    TUnicode Affiliation;
    TUnicode Role;
};

struct TFunding {
    TUnicode Agency;
    TUnicode Abbreviation;
    TUnicode Role;
    TUnicode GrantNumber;
};

class TProducers {
public:
    explicit TProducers(TProducersImpl* impl);
    ~TProducers();
    TProducers(const TProducers&) = delete;
    TProducers& operator=(const TProducers&) = delete;

    void Add(const TProducer& producer);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TProducersImpl* MImpl;
};

class TFundings {
public:
    explicit TFundings(TFundingsImpl* impl);
    ~TFundings();
    TFundings(const TFundings&) = delete;
    TFundings& operator=(const TFundings&) = delete;

    void Add(const TFunding& funding);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TFundingsImpl* MImpl;
};

} // namespace KVTstat
