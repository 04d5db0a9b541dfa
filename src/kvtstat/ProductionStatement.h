/*
 * Public face of a citation's production statement; each call goes to the implementation, which
 * this object owns and deletes.
 */
#pragma once

#include "kvtstat/Date.h"

namespace KVTstat {

class TProductionStatementImpl;
class TCitationImpl;

// The production statement of a citation, element "ProdStmt".
class TProductionStatement {
public:
    explicit TProductionStatement(TProductionStatementImpl* impl);
    ~TProductionStatement();
    TProductionStatement(const TProductionStatement&) = delete;
    TProductionStatement& operator=(const TProductionStatement&) = delete;

    void SetProductionDate(const TDate& date);
    const TDate& GetProductionDate() const;
    bool HasContent() const;

private:
    // TCitationImpl can reach the implementation behind this wrapper.
    friend class TCitationImpl;
    TProductionStatementImpl* MImpl;
};

} // namespace KVTstat
