#pragma once

#include "foundation/Unicode.h"
#include "kvtstat/docs/PartsManager.h"

#include <memory>

namespace XML {
class TElement;
}

namespace KVTstat {

class TCitationImpl;
class TTitleStatement;
class TProductionStatement;
class TAuthors;
class TAcknowledgments;
class TDistributorStatement;
class TVersion;
class THoldings;
class TLinkedText;

// The citation of a study or a document, element "Citation": title,
// production and distributor statements, authors, acknowledgments, series,
// version, bibliographic citation, holdings and notes. The document and study
// descriptions hold citations through their parts manager.
class TCitation {
public:
    explicit TCitation(TCitationImpl* impl);
    ~TCitation();
    TCitation(const TCitation&) = delete;
    TCitation& operator=(const TCitation&) = delete;

    void SetSeriesURI(const TUnicode& uri);
    void SetSeriesName(const TUnicode& name);
    void SetSeriesInformation(const TLinkedText& information);
    void SetBiblCitation(const TLinkedText& citation);
    void SetNotes(const TLinkedText& notes);
    bool HasContent() const;

    TTitleStatement& GetTitleStatement();
    TProductionStatement& GetProductionStatement();
    TAuthors& GetAuthors();
    TAcknowledgments& GetAcknowledgments();
    TDistributorStatement& GetDistributorStatement();
    TVersion& GetVersion();
    THoldings& GetHoldings();

private:
    template <class, class>
    friend class TPartsManager;
    friend struct TPartAccess;
    TCitationImpl* MImpl;
};

using TCitationsManager = TPartsManager<TCitation, TCitationImpl>;

// An empty citation owned by the manager.
std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner);
// A citation read from a "Citation" element, which it takes over on success.
std::unique_ptr<TCitation> CreateCitation(TCitationsManager* owner, XML::TElement* element);

} // namespace KVTstat
