#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class TCountriesImpl;

struct TCountry {
    TUnicode Name;
    TUnicode Abbreviation;
};

// The countries of a summary data description: element "Countries" with one
// "Country" element per country.
class TCountries {
public:
    explicit TCountries(TCountriesImpl* impl);
    ~TCountries();
    TCountries(const TCountries&) = delete;
    TCountries& operator=(const TCountries&) = delete;

    void Add(const TCountry& country);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TCountriesImpl* MImpl;
};

} // namespace KVTstat
