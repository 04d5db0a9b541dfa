#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"

#include <memory>

namespace DravonoImpl {
class TProductionStatementImpl;
}

namespace Dravono {

// The production of a cited work: producers, copyright, date, place and fundings (element ProdStmt).
// Made by its owner from an implementation; not copyable.
class TProductionStatement {
public:
    explicit TProductionStatement(DravonoImpl::TProductionStatementImpl* impl);
    ~TProductionStatement();
    TProductionStatement(const TProductionStatement&) = delete;
    TProductionStatement& operator=(const TProductionStatement&) = delete;

    const TProducers& GetProducers() const;
    TProducers& GetProducers();
    const TProducers& SetProducers(const TProducers& value);
    TUnicode GetCopyright() const;
    void SetCopyright(const TUnicode& value);
    Utils::TDate GetProductionDate() const;
    void SetProductionDate(const Utils::TDate& value);
    TLinkedText GetProductionPlace() const;
    const TLinkedText& SetProductionPlace(const TLinkedText& value);
    const TFundings& GetFundings() const;
    TFundings& GetFundings();
    const TFundings& SetFundings(const TFundings& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TProductionStatementImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TProductionStatementImpl> MImpl;
};

} // namespace Dravono
