/*
 * Declares the implementation behind TStudyDescription. It owns a study's citation, scope,
 * methodology, access conditions and other study materials, and it reports to a study-level
 * AStudyPartsOwner.
 */
#pragma once

#include "study/docs/CitationImpl.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/PartOwners.h"
#include "study/docs/PartsManager.h"
#include "study/docs/StudyDescription.h"

#include <memory>

namespace DravonoImpl {

// The TPartsManager base for citations makes this the owner that citation parts report to, and
// supplies CreatePart and GetPartElement. Because TPartsManager derives virtually from APartOwner,
// the Changed override here answers those notices too.
class TStudyDescriptionImpl : public TPartsManager<Dravono::TCitation, TCitationImpl>, public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TStudyDescriptionImpl(AStudyPartsOwner* owner);
    // Reads the StudyDesc element, which the part takes over.
    TStudyDescriptionImpl(AStudyPartsOwner* owner, XML::TElement* element);
    ~TStudyDescriptionImpl() override;

    const Dravono::TCitation& GetCitation() const { return *MCitation; }
    Dravono::TCitation& GetCitation() { return *MCitation; }
    const Dravono::TStudyScope& GetScope() const { return *MScope; }
    Dravono::TStudyScope& GetScope() { return *MScope; }
    const Dravono::TMethodology& GetMethodology() const { return *MMethodology; }
    Dravono::TMethodology& GetMethodology() { return *MMethodology; }
    const Dravono::TAccessConditions& GetAccessConditions() const { return *MAccessConditions; }
    Dravono::TAccessConditions& GetAccessConditions() { return *MAccessConditions; }
    const Dravono::TOtherStudyMaterials& GetOtherStudyMaterials() const { return *MOtherStudyMaterials; }
    Dravono::TOtherStudyMaterials& GetOtherStudyMaterials() { return *MOtherStudyMaterials; }

    void Changed() override;

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // The study owner, told of changes through StudyDescriptionChanged. It is null while the
    // members are read.
    AStudyPartsOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TCitation> MCitation;
    std::unique_ptr<Dravono::TStudyScope> MScope;
    std::unique_ptr<Dravono::TMethodology> MMethodology;
    std::unique_ptr<Dravono::TAccessConditions> MAccessConditions;
    std::unique_ptr<Dravono::TOtherStudyMaterials> MOtherStudyMaterials;
};

} // namespace DravonoImpl
