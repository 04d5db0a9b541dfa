#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/Date.h"

namespace KVTstat {

class TProductionStatementImpl;
class TLinkedText;
class TProducers;
class TFundings;

// The production statement of a citation, element "ProdStmt": producers,
// copyright, date and place of production, and fundings.
class TProductionStatement {
public:
    explicit TProductionStatement(TProductionStatementImpl* impl);
    ~TProductionStatement();
    TProductionStatement(const TProductionStatement&) = delete;
    TProductionStatement& operator=(const TProductionStatement&) = delete;

    void SetCopyright(const TUnicode& copyright);
    void SetProductionDate(const TDate& date);
    const TDate& GetProductionDate() const;
    void SetProductionPlace(const TLinkedText& place);
    TProducers& GetProducers();
    TFundings& GetFundings();
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TProductionStatementImpl* MImpl;
};

} // namespace KVTstat
