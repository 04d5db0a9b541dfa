#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class THoldingsImpl;

// Where a copy of the cited work is held: element "Holdings", whose own text
// describes the holding, with a location, a call number and a URI.
class THoldings {
public:
    explicit THoldings(THoldingsImpl* impl);
    ~THoldings();
    THoldings(const THoldings&) = delete;
    THoldings& operator=(const THoldings&) = delete;

    void SetText(const TUnicode& text);
    void SetLocation(const TUnicode& location);
    void SetCallNumber(const TUnicode& callNumber);
    void SetURI(const TUnicode& uri);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    THoldingsImpl* MImpl;
};

} // namespace KVTstat
