/*
 * Declares the public citation facade, a thin handle that owns one TCitationImpl and exposes its
 * nested statements, series data, version, holdings and linked texts.
 */
#pragma once

#include "foundation/Unicode.h"
#include "study/docs/DistributorStatement.h"
#include "study/docs/Holdings.h"
#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"
#include "study/docs/ProductionStatement.h"
#include "study/docs/TitleStatement.h"
#include "study/docs/Version.h"

#include <memory>

namespace DravonoImpl {
// Only declared here, so this header stays free of the implementation's headers.
class TCitationImpl;
}

namespace Dravono {

// How a study or its documentation is cited (element Citation).
// Made by its owner from an implementation; not copyable.
class TCitation {
public:
    // Takes ownership of impl, which must not be null because every call dereferences it.
    explicit TCitation(DravonoImpl::TCitationImpl* impl);
    ~TCitation();
    // Copying is deleted because two handles would delete the same implementation.
    TCitation(const TCitation&) = delete;
    TCitation& operator=(const TCitation&) = delete;

    const TTitleStatement& GetTitleStatement() const;
    // The non-const overloads give write access to the nested part itself.
    TTitleStatement& GetTitleStatement();
    const TProductionStatement& GetProductionStatement() const;
    TProductionStatement& GetProductionStatement();
    const TAuthors& GetAuthors() const;
    TAuthors& GetAuthors();
    // Assigns value into the existing authors list and returns that list.
    const TAuthors& SetAuthors(const TAuthors& value);
    const TAcknowledgments& GetAcknowledgments() const;
    TAcknowledgments& GetAcknowledgments();
    const TAcknowledgments& SetAcknowledgments(const TAcknowledgments& value);
    const TDistributorStatement& GetDistributorStatement() const;
    TDistributorStatement& GetDistributorStatement();
    TUnicode GetSeriesURI() const;
    void SetSeriesURI(const TUnicode& value);
    TUnicode GetSeriesName() const;
    void SetSeriesName(const TUnicode& value);
    TLinkedText GetSeriesInformation() const;
    const TLinkedText& SetSeriesInformation(const TLinkedText& value);
    const TVersion& GetVersion() const;
    TVersion& GetVersion();
    TLinkedText GetBiblCitation() const;
    const TLinkedText& SetBiblCitation(const TLinkedText& value);
    const THoldings& GetHoldings() const;
    THoldings& GetHoldings();
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    // The pointer stays owned by this object; callers must not delete it or keep it past this
    // object's life.
    DravonoImpl::TCitationImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TCitationImpl> MImpl;
};

} // namespace Dravono
