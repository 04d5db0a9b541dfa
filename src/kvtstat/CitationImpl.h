#pragma once

#include "kvtstat/Citation.h"
#include "kvtstat/DocumentationPart.h"

#include <memory>

namespace KVTstat {

class TProductionStatement;

// Reads the production statement ("ProdStmt") of a "Citation" element; the
// rest of the element is kept and written back ahead of it.
class TCitationImpl {
public:
    explicit TCitationImpl(TCitationsManager* owner);
    // Takes the element over on success.
    TCitationImpl(TCitationsManager* owner, XML::TElement* element);
    ~TCitationImpl();
    TCitationImpl(const TCitationImpl&) = delete;
    TCitationImpl& operator=(const TCitationImpl&) = delete;

    TProductionStatement& GetProductionStatement() { return *MProductionStatement; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TCitationsManager* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TProductionStatement> MProductionStatement;
};

} // namespace KVTstat
