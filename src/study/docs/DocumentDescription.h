#pragma once

#include "study/docs/Citation.h"
#include "study/docs/LinkedText.h"

#include <memory>

namespace DravonoImpl {
class TDocumentDescriptionImpl;
}

namespace Dravono {

// The description of the documentation itself (element DocDesc), one per study.
// Made by its owner from an implementation; not copyable.
class TDocumentDescription {
public:
    explicit TDocumentDescription(DravonoImpl::TDocumentDescriptionImpl* impl);
    ~TDocumentDescription();
    TDocumentDescription(const TDocumentDescription&) = delete;
    TDocumentDescription& operator=(const TDocumentDescription&) = delete;

    const TCitation& GetCitation() const;
    TCitation& GetCitation();
    TLinkedText GetGuide() const;
    const TLinkedText& SetGuide(const TLinkedText& value);
    TLinkedText GetStatus() const;
    const TLinkedText& SetStatus(const TLinkedText& value);
    const TCitation& GetDocSource() const;
    TCitation& GetDocSource();
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    DravonoImpl::TDocumentDescriptionImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TDocumentDescriptionImpl> MImpl;
};

} // namespace Dravono
