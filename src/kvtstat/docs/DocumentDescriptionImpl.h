/*
 * Declares the implementation behind the document description handle. It owns two citations, three
 * linked texts, and the source and built elements. It serves as the link manager and citations
 * manager that its sub-parts are created with, and overrides Changed.
 */
#pragma once

#include "kvtstat/docs/Citation.h"
#include "kvtstat/docs/DocumentDescription.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"

#include <memory>
#include <string>

namespace KVTstat {

class TDatasetImpl;

// Every change ends in the dataset's change entry for this part.
class TDocumentDescriptionImpl : public TLinkManager, public TCitationsManager {
public:
    explicit TDocumentDescriptionImpl(TDatasetImpl* owner);
    // Takes the element over on success.
    TDocumentDescriptionImpl(TDatasetImpl* owner, XML::TElement* element);
    ~TDocumentDescriptionImpl() override;
    TDocumentDescriptionImpl(const TDocumentDescriptionImpl&) = delete;
    TDocumentDescriptionImpl& operator=(const TDocumentDescriptionImpl&) = delete;

    void SetGuide(const TLinkedText& guide);
    void SetStatus(const TLinkedText& status);
    void SetNotes(const TLinkedText& notes);
    TCitation& GetCitation() { return *MCitation; }
    TCitation& GetDocSource() { return *MSourceCitation; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // Set only after the constructor's checks have passed.
    TDatasetImpl* MOwner = nullptr;
    TPartElements MElements;
    // Each sub-part is set by either constructor. The getters, HasContent and BuildElement
    // dereference them without a check.
    std::unique_ptr<TCitation> MCitation;
    std::unique_ptr<TLinkedText> MGuide;
    std::unique_ptr<TLinkedText> MStatus;
    std::unique_ptr<TCitation> MSourceCitation;
    std::unique_ptr<TLinkedText> MNotes;
};

} // namespace KVTstat
