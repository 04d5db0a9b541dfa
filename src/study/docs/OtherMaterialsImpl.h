#pragma once

#include "foundation/Unicode.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/OtherMaterial.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/PartOwners.h"

#include <memory>
#include <vector>

namespace DravonoImpl {

class TOtherMaterialsImpl;

class TOtherMaterialImpl {
public:
    // A material without owner over a new empty OtherMaterial element.
    TOtherMaterialImpl();
    // Reads an OtherMaterial element of the list, which it takes over.
    TOtherMaterialImpl(TOtherMaterialsImpl* owner, XML::TElement* element);
    // A deep copy without owner.
    TOtherMaterialImpl(const TOtherMaterialImpl& other);
    TOtherMaterialImpl& operator=(const TOtherMaterialImpl&) = delete;
    ~TOtherMaterialImpl();

    // Takes over a copy of the other material's kept content and its values,
    // keeps its own owner and notifies it.
    void Assign(const TOtherMaterialImpl& other);
    void SetOwner(TOtherMaterialsImpl* owner) { MOwner = owner; }

    const TUnicode& GetURI() const { return MURI; }
    const TUnicode& GetTitle() const { return MTitle; }
    const TUnicode& GetDescription() const { return MDescription; }
    const TUnicode& GetNotes() const { return MNotes; }

    // The built element, also for a material with nothing in it; cached until
    // the next change and owned by the material.
    XML::TElement* GetElement();
    void Changed();

private:
    TOtherMaterialsImpl* MOwner = nullptr;
    std::unique_ptr<XML::TElement> MSource;
    std::unique_ptr<XML::TElement> MBuilt;
    TUnicode MURI;
    TUnicode MTitle;
    TUnicode MDescription;
    TUnicode MNotes;
};

class TOtherMaterialsImpl : public TDocumentationPartImpl {
public:
    // The study's own list, new or read from the root of its block.
    explicit TOtherMaterialsImpl(AStudyPartsOwner* study);
    TOtherMaterialsImpl(AStudyPartsOwner* study, XML::TElement* element);
    // A list of the other study materials, new or read from an element.
    explicit TOtherMaterialsImpl(APartOwner* otherStudyMaterials);
    TOtherMaterialsImpl(APartOwner* otherStudyMaterials, XML::TElement* element);
    ~TOtherMaterialsImpl() override;

    int Count() const { return static_cast<int>(MItems.size()); }
    Dravono::TOtherMaterial& Get(int Index) const;

    void Changed();

private:
    void Initialize(const void* owner, XML::TElement* element);
    void Read();
    bool MembersHaveContent() const override { return !MItems.empty(); }
    void WriteMembers(XML::TElement& built) override;

    AStudyPartsOwner* MStudy = nullptr;
    APartOwner* MOtherStudyMaterials = nullptr;
    std::vector<std::unique_ptr<Dravono::TOtherMaterial>> MItems;
};

class TOtherStudyMaterialsImpl : public virtual APartOwner, public TDocumentationPartImpl {
public:
    explicit TOtherStudyMaterialsImpl(APartOwner* owner);
    TOtherStudyMaterialsImpl(APartOwner* owner, XML::TElement* element);
    ~TOtherStudyMaterialsImpl() override;

    const Dravono::TOtherMaterials& GetRelatedMaterials() const { return *MRelatedMaterials; }
    Dravono::TOtherMaterials& GetRelatedMaterials() { return *MRelatedMaterials; }
    const Dravono::TOtherMaterials& GetRelatedStudies() const { return *MRelatedStudies; }
    Dravono::TOtherMaterials& GetRelatedStudies() { return *MRelatedStudies; }
    const Dravono::TOtherMaterials& GetRelatedPublications() const { return *MRelatedPublications; }
    Dravono::TOtherMaterials& GetRelatedPublications() { return *MRelatedPublications; }
    const Dravono::TOtherMaterials& GetReferences() const { return *MReferences; }
    Dravono::TOtherMaterials& GetReferences() { return *MReferences; }

    void Changed() override;

private:
    void ReadMembers();
    std::unique_ptr<Dravono::TOtherMaterials> ReadList(const char* wrapper);
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    APartOwner* MOwner = nullptr;
    std::unique_ptr<Dravono::TOtherMaterials> MRelatedMaterials;
    std::unique_ptr<Dravono::TOtherMaterials> MRelatedStudies;
    std::unique_ptr<Dravono::TOtherMaterials> MRelatedPublications;
    std::unique_ptr<Dravono::TOtherMaterials> MReferences;
};

} // namespace DravonoImpl
