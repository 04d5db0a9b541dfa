/*
 * Declares the Citation implementation: the owned nested parts, series strings and linked texts,
 * the accessors that the facade forwards to, and the content and write hooks that
 * TDocumentationPartImpl calls. The version part is handled through the TPartsManager base, which
 * supplies CreatePart and GetPartElement for it.
 */
#pragma once

#include "study/docs/Citation.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"
#include "study/docs/VersionImpl.h"

#include <memory>

namespace DravonoImpl {

// The parts manager base is typed for TVersion and TVersionImpl, so only the version part comes
// from CreatePart.
class TCitationImpl : public TLinkManager,
                      public TPartsManager<Dravono::TVersion, TVersionImpl>,
                      public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TCitationImpl(APartOwner* owner);
    // Reads the Citation element, which the part takes over.
    TCitationImpl(APartOwner* owner, XML::TElement* element);
    ~TCitationImpl() override;

    // Every reference getter dereferences a pointer that ReadMembers sets during construction.
    const Dravono::TTitleStatement& GetTitleStatement() const { return *MTitleStatement; }
    Dravono::TTitleStatement& GetTitleStatement() { return *MTitleStatement; }
    const Dravono::TProductionStatement& GetProductionStatement() const { return *MProductionStatement; }
    Dravono::TProductionStatement& GetProductionStatement() { return *MProductionStatement; }
    const Dravono::TAuthors& GetAuthors() const { return *MAuthors; }
    Dravono::TAuthors& GetAuthors() { return *MAuthors; }
    // Setters exist only for the lists, the series strings and the linked texts; the statements,
    // the version and the holdings are changed through their non-const getters.
    const Dravono::TAuthors& SetAuthors(const Dravono::TAuthors& value);
    const Dravono::TAcknowledgments& GetAcknowledgments() const { return *MAcknowledgments; }
    Dravono::TAcknowledgments& GetAcknowledgments() { return *MAcknowledgments; }
    const Dravono::TAcknowledgments& SetAcknowledgments(const Dravono::TAcknowledgments& value);
    const Dravono::TDistributorStatement& GetDistributorStatement() const { return *MDistributorStatement; }
    Dravono::TDistributorStatement& GetDistributorStatement() { return *MDistributorStatement; }
    // An empty series string counts as no content.
    const TUnicode& GetSeriesURI() const { return MSeriesURI; }
    void SetSeriesURI(const TUnicode& value);
    const TUnicode& GetSeriesName() const { return MSeriesName; }
    void SetSeriesName(const TUnicode& value);
    const Dravono::TLinkedText& GetSeriesInformation() const { return *MSeriesInformation; }
    const Dravono::TLinkedText& SetSeriesInformation(const Dravono::TLinkedText& value);
    const Dravono::TVersion& GetVersion() const { return *MVersion; }
    Dravono::TVersion& GetVersion() { return *MVersion; }
    const Dravono::TLinkedText& GetBiblCitation() const { return *MBiblCitation; }
    const Dravono::TLinkedText& SetBiblCitation(const Dravono::TLinkedText& value);
    const Dravono::THoldings& GetHoldings() const { return *MHoldings; }
    Dravono::THoldings& GetHoldings() { return *MHoldings; }
    const Dravono::TLinkedText& GetNotes() const { return *MNotes; }
    const Dravono::TLinkedText& SetNotes(const Dravono::TLinkedText& value);

    // Called by the string setters when a value differs, and passed on to the owner once one is
    // set.
    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Null until ReadMembers has finished in either constructor.
    APartOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TTitleStatement> MTitleStatement;
    std::unique_ptr<Dravono::TProductionStatement> MProductionStatement;
    std::unique_ptr<Dravono::TAuthors> MAuthors;
    std::unique_ptr<Dravono::TAcknowledgments> MAcknowledgments;
    std::unique_ptr<Dravono::TDistributorStatement> MDistributorStatement;
    TUnicode MSeriesURI;
    TUnicode MSeriesName;
    std::unique_ptr<Dravono::TLinkedText> MSeriesInformation;
    // Created by CreatePart from the Version child, unlike the other parts, which are made with
    // MakePart.
    std::unique_ptr<Dravono::TVersion> MVersion;
    std::unique_ptr<Dravono::TLinkedText> MBiblCitation;
    std::unique_ptr<Dravono::THoldings> MHoldings;
    std::unique_ptr<Dravono::TLinkedText> MNotes;
};

} // namespace DravonoImpl
