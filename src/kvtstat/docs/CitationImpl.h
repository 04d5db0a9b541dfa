/*
 * Declares the citation impl. It owns each part of a citation through unique_ptr members, links
 * texts through TLinkManager and serves as the versions manager for its version. MOwner ties it to
 * the citations manager that receives its Changed notices.
 */
#pragma once

#include "kvtstat/docs/Citation.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/Version.h"

#include <memory>
#include <string>

namespace KVTstat {

class TCitationImpl : public TLinkManager, public TVersionsManager {
public:
    explicit TCitationImpl(TCitationsManager* owner);
    // Takes the element over on success.
    TCitationImpl(TCitationsManager* owner, XML::TElement* element);
    ~TCitationImpl() override;
    TCitationImpl(const TCitationImpl&) = delete;
    TCitationImpl& operator=(const TCitationImpl&) = delete;

    void SetSeriesURI(const TUnicode& uri);
    void SetSeriesName(const TUnicode& name);
    void SetSeriesInformation(const TLinkedText& information);
    void SetBiblCitation(const TLinkedText& citation);
    void SetNotes(const TLinkedText& notes);

    // These getters dereference without a check; each member is set by either constructor.
    TTitleStatement& GetTitleStatement() { return *MTitleStatement; }
    TProductionStatement& GetProductionStatement() { return *MProductionStatement; }
    TAuthors& GetAuthors() { return *MAuthors; }
    TAcknowledgments& GetAcknowledgments() { return *MAcknowledgments; }
    TDistributorStatement& GetDistributorStatement() { return *MDistributorStatement; }
    TVersion& GetVersion() { return *MVersion; }
    THoldings& GetHoldings() { return *MHoldings; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // Left null by the reading constructor until Initialize has run.
    TCitationsManager* MOwner = nullptr;
    // Holds the element being read and the lazily built element; Changed drops the built one.
    TPartElements MElements;
    std::unique_ptr<TTitleStatement> MTitleStatement;
    std::unique_ptr<TProductionStatement> MProductionStatement;
    std::unique_ptr<TAuthors> MAuthors;
    std::unique_ptr<TAcknowledgments> MAcknowledgments;
    std::unique_ptr<TDistributorStatement> MDistributorStatement;
    // Written as the SeriesURI and SeriesName attributes; an empty string does not count as
    // content in HasContent.
    TUnicode MSeriesURI;
    TUnicode MSeriesName;
    std::unique_ptr<TLinkedText> MSeriesInformation;
    std::unique_ptr<TVersion> MVersion;
    std::unique_ptr<TLinkedText> MBiblCitation;
    std::unique_ptr<THoldings> MHoldings;
    std::unique_ptr<TLinkedText> MNotes;
};

} // namespace KVTstat
