#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class TOtherMaterialImpl;
class TOtherMaterialsImpl;
class TOtherStudyMaterialsImpl;
class TDatasetImpl;

// A reference to a document, file or study that belongs with a study,
// element "OtherMaterial": URI, title, description and notes. Callers fill a
// free-standing material and add it to a list, which keeps a copy.
class TOtherMaterial {
public:
    TOtherMaterial();
    // A free-standing deep copy: the other's element and its four values.
    TOtherMaterial(const TOtherMaterial& other);
    explicit TOtherMaterial(TOtherMaterialImpl* impl);
    ~TOtherMaterial();
    TOtherMaterial& operator=(const TOtherMaterial&) = delete;

    void SetURI(const TUnicode& uri);
    void SetTitle(const TUnicode& title);
    void SetDescription(const TUnicode& description);
    void SetNotes(const TUnicode& notes);

private:
    friend struct TPartAccess;
    friend class TOtherMaterialsImpl;
    TOtherMaterialImpl* MImpl;
};

// A list of other materials, element "OtherMaterials". The dataset keeps one
// in a block of its own; the other study materials keep four.
class TOtherMaterials {
public:
    explicit TOtherMaterials(TOtherMaterialsImpl* impl);
    ~TOtherMaterials();
    TOtherMaterials(const TOtherMaterials&) = delete;
    TOtherMaterials& operator=(const TOtherMaterials&) = delete;

    // Appends a copy of the material.
    void Add(const TOtherMaterial& material);
    bool HasContent() const;

private:
    friend class TDatasetImpl;
    friend struct TPartAccess;
    TOtherMaterialsImpl* MImpl;
};

// The four lists of other materials of a study description, element
// "OtherStudyMaterials": related materials, studies, publications and
// references, each inside a wrapper element that names its role.
class TOtherStudyMaterials {
public:
    explicit TOtherStudyMaterials(TOtherStudyMaterialsImpl* impl);
    ~TOtherStudyMaterials();
    TOtherStudyMaterials(const TOtherStudyMaterials&) = delete;
    TOtherStudyMaterials& operator=(const TOtherStudyMaterials&) = delete;

    TOtherMaterials& GetRelatedMaterials();
    TOtherMaterials& GetRelatedStudies();
    TOtherMaterials& GetRelatedPublications();
    TOtherMaterials& GetReferences();
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TOtherStudyMaterialsImpl* MImpl;
};

} // namespace KVTstat
