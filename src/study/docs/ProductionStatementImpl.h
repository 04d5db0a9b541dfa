/*
 * Declares the implementation behind TProductionStatement. It owns the producers, fundings and
 * production place parts and passes itself as link manager when reading and writing the place.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/LinkManager.h"
#include "study/docs/PartOwners.h"
#include "study/docs/ProductionStatement.h"

#include <memory>

namespace DravonoImpl {

// TLinkManager is the object handed to the linked-text helpers. TDocumentationPartImpl supplies
// Source, the cached built element and the hooks overridden below.
class TProductionStatementImpl : public TLinkManager, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TProductionStatementImpl(APartOwner* owner);
    // Reads the ProdStmt element, which the part takes over.
    TProductionStatementImpl(APartOwner* owner, XML::TElement* element);
    ~TProductionStatementImpl() override;

    const Dravono::TProducers& GetProducers() const { return *MProducers; }
    Dravono::TProducers& GetProducers() { return *MProducers; }
    const Dravono::TProducers& SetProducers(const Dravono::TProducers& value);
    const TUnicode& GetCopyright() const { return MCopyright; }
    void SetCopyright(const TUnicode& value);
    const Utils::TDate& GetProductionDate() const { return MProductionDate; }
    void SetProductionDate(const Utils::TDate& value);
    const Dravono::TLinkedText& GetProductionPlace() const { return *MProductionPlace; }
    const Dravono::TLinkedText& SetProductionPlace(const Dravono::TLinkedText& value);
    const Dravono::TFundings& GetFundings() const { return *MFundings; }
    Dravono::TFundings& GetFundings() { return *MFundings; }
    const Dravono::TFundings& SetFundings(const Dravono::TFundings& value);

    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Stays null until a constructor has finished reading, so change notices raised during reading
    // stay inside this part.
    APartOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TProducers> MProducers;
    TUnicode MCopyright;
    Utils::TDate MProductionDate;
    std::unique_ptr<Dravono::TLinkedText> MProductionPlace;
    std::unique_ptr<Dravono::TFundings> MFundings;
};

} // namespace DravonoImpl
