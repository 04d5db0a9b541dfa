#pragma once

#include "foundation/Exceptions.h"
#include "foundation/XmlElement.h"

#include <memory>

namespace XML {

DECLARE_EXCEPTION(EMiscSequenceError);
DECLARE_EXCEPTION(EDocumentError);

namespace Impl {
struct TMiscSequenceImpl;
struct TDocumentImpl;
} // namespace Impl

// Comments and processing instructions outside the root element, in order.
class TMiscSequence : public virtual TNode, public virtual TStreamableNode {
public:
    TMiscSequence();
    ~TMiscSequence() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;
    void Add(TMisc* misc); // ownership passes on success

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TMiscSequenceImpl> MImpl;
};

// A root element (or none) and three misc sequences: 0 and 1 are written
// before the root, 2 after it.
class TDocument : public virtual TNode, public virtual TStreamableNode {
public:
    TDocument();
    explicit TDocument(TElement* root); // ownership passes
    ~TDocument() override;
    void Write(std::ostream& stream, const std::string& indent, bool noIndent, bool lineBreaks) const override;

    // Deletes the previous root unless it is the same element.
    void SetRootElement(TElement* root);
    TElement* ReleaseRootElement(); // the caller owns the result
    TElement* GetRootElement();
    const TElement* GetRootElement() const;
    TMiscSequence& GetMisc(unsigned index);
    const TMiscSequence& GetMisc(unsigned index) const;

private:
    friend struct Impl::TAccess;
    std::unique_ptr<Impl::TDocumentImpl> MImpl;
};

} // namespace XML
