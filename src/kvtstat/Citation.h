#pragma once

#include "kvtstat/PartsManager.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TCitationImpl;
class TProductionStatement;

// The citation of a study or a document, element "Citation", held by the
// document and study descriptions through their parts manager.
class TCitation {
public:
    explicit TCitation(TCitationImpl* impl);
    ~TCitation();
    TCitation(const TCitation&) = delete;
    TCitation& operator=(const TCitation&) = delete;

    bool HasContent() const;
    TProductionStatement& GetProductionStatement();

private:
    template <class, class>
    friend class TPartsManager;
    TCitationImpl* MImpl;
};

using TCitationsManager = TPartsManager<TCitation, TCitationImpl>;

// An empty citation owned by the manager.
std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner);
// A citation read from a "Citation" element, which it takes over on success.
std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner, XML::TElement* element);

} // namespace KVTstat
