#pragma once

#include "kvtstat/Date.h"
#include "kvtstat/DocumentationPart.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TCitationImpl;

// Reads the production date ("ProdDate") of a "ProdStmt" element; everything
// else of the element is kept and written back ahead of it.
class TProductionStatementImpl {
public:
    explicit TProductionStatementImpl(TCitationImpl* owner);
    // Takes the element over on success.
    TProductionStatementImpl(TCitationImpl* owner, XML::TElement* element);
    ~TProductionStatementImpl();
    TProductionStatementImpl(const TProductionStatementImpl&) = delete;
    TProductionStatementImpl& operator=(const TProductionStatementImpl&) = delete;

    void SetProductionDate(const TDate& date);
    const TDate& GetProductionDate() const { return MProductionDate; }

    bool HasContent() const;
    // The built element, owned by the part; null when the part has no content.
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TCitationImpl* MOwner = nullptr;
    TPartElements MElements;
    TDate MProductionDate;
};

} // namespace KVTstat
