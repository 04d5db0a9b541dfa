#pragma once

#include "kvtstat/Citation.h"
#include "kvtstat/DocumentationPart.h"

#include <memory>

namespace KVTstat {

class TDatasetImpl;

// Reads the citation ("Citation") of a "DocDesc" element; the rest of the
// element is kept and written back ahead of it. Every change ends in the
// dataset's change entry for this part.
class TDocumentDescriptionImpl : public TCitationsManager {
public:
    explicit TDocumentDescriptionImpl(TDatasetImpl* owner);
    // Takes the element over on success.
    TDocumentDescriptionImpl(TDatasetImpl* owner, XML::TElement* element);
    ~TDocumentDescriptionImpl() override;
    TDocumentDescriptionImpl(const TDocumentDescriptionImpl&) = delete;
    TDocumentDescriptionImpl& operator=(const TDocumentDescriptionImpl&) = delete;

    TCitation& GetCitation() { return *MCitation; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TDatasetImpl* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TCitation> MCitation;
};

} // namespace KVTstat
