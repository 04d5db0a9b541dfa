#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/OtherMaterials.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace KVTstat {

class TStudyDescriptionImpl;

class TOtherMaterialImpl {
public:
    // Free-standing: a new empty element, reporting to nobody.
    TOtherMaterialImpl();
    // Free-standing: a deep copy of the other's element and values.
    explicit TOtherMaterialImpl(const TOtherMaterialImpl& other);
    // Takes the element over on success; used by the list while reading.
    TOtherMaterialImpl(TOtherMaterialsImpl* owner, XML::TElement* element);
    ~TOtherMaterialImpl();
    TOtherMaterialImpl& operator=(const TOtherMaterialImpl&) = delete;

    void SetOwner(TOtherMaterialsImpl* owner) { MOwner = owner; }
    void SetURI(const TUnicode& uri) { Set(MURI, uri); }
    void SetTitle(const TUnicode& title) { Set(MTitle, title); }
    void SetDescription(const TUnicode& description) { Set(MDescription, description); }
    void SetNotes(const TUnicode& notes) { Set(MNotes, notes); }

    // Always an element; an empty "OtherMaterial" when nothing is set.
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();
    void Set(TUnicode& field, const TUnicode& value);

    TOtherMaterialsImpl* MOwner = nullptr;
    TPartElements MElements;
    TUnicode MURI;
    TUnicode MTitle;
    TUnicode MDescription;
    TUnicode MNotes;
};

class TOtherMaterialsImpl {
public:
    explicit TOtherMaterialsImpl(TDatasetImpl* owner);
    explicit TOtherMaterialsImpl(TOtherStudyMaterialsImpl* owner);
    // Take the element over on success.
    TOtherMaterialsImpl(TDatasetImpl* owner, XML::TElement* element);
    TOtherMaterialsImpl(TOtherStudyMaterialsImpl* owner, XML::TElement* element);
    ~TOtherMaterialsImpl();
    TOtherMaterialsImpl(const TOtherMaterialsImpl&) = delete;
    TOtherMaterialsImpl& operator=(const TOtherMaterialsImpl&) = delete;

    void Add(const TOtherMaterial& material);
    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TDatasetImpl* MDatasetOwner = nullptr;
    TOtherStudyMaterialsImpl* MStudyMaterialsOwner = nullptr;
    TPartElements MElements;
    std::vector<std::unique_ptr<TOtherMaterial>> MItems;
};

class TOtherStudyMaterialsImpl {
public:
    // The four lists, in the order of reading and writing.
    enum TList { RelatedMaterials, RelatedStudies, RelatedPublications, References, ListCount };

    explicit TOtherStudyMaterialsImpl(TStudyDescriptionImpl* owner);
    // Takes the element over on success.
    TOtherStudyMaterialsImpl(TStudyDescriptionImpl* owner, XML::TElement* element);
    ~TOtherStudyMaterialsImpl();
    TOtherStudyMaterialsImpl(const TOtherStudyMaterialsImpl&) = delete;
    TOtherStudyMaterialsImpl& operator=(const TOtherStudyMaterialsImpl&) = delete;

    TOtherMaterials& GetList(TList list) { return *MLists[list]; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TStudyDescriptionImpl* MOwner = nullptr;
    TPartElements MElements;
    std::array<std::unique_ptr<TOtherMaterials>, ListCount> MLists;
};

} // namespace KVTstat
