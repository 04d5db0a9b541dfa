/*
 * Declares the implementation behind TStudyDescription. It owns its five parts through unique_ptr
 * and reports every change to the owning dataset. As a TCitationsManager it receives the
 * citation's changes through Changed and can reach the citation's element. The four getters return
 * references to parts created in either constructor, so they are never null.
 */
#pragma once

#include "kvtstat/docs/Citation.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/StudyDescription.h"

#include <memory>
#include <string>

namespace KVTstat {

class TDatasetImpl;

// Every change ends in the dataset's change entry for this part.
class TStudyDescriptionImpl : public TCitationsManager {
public:
    // Builds a new description with all five parts empty.
    explicit TStudyDescriptionImpl(TDatasetImpl* owner);
    // Takes the element over on success.
    TStudyDescriptionImpl(TDatasetImpl* owner, XML::TElement* element);
    ~TStudyDescriptionImpl() override;
    TStudyDescriptionImpl(const TStudyDescriptionImpl&) = delete;
    TStudyDescriptionImpl& operator=(const TStudyDescriptionImpl&) = delete;

    // The citation always exists: reading creates an empty one when the element has none.
    TCitation& GetCitation() { return *MCitation; }
    TStudyScope& GetScope() { return *MScope; }
    TMethodology& GetMethodology() { return *MMethodology; }
    TAccessConditions& GetAccessConditions() { return *MAccessConditions; }
    TOtherStudyMaterials& GetOtherStudyMaterials() { return *MOtherStudyMaterials; }

    bool HasContent() const;
    XML::TElement* GetElement();
    // Drops the cached element and calls the dataset's StudyDescriptionChanged.
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // Null while reading, so changes raised by Initialize go no further.
    TDatasetImpl* MOwner = nullptr;
    // Holds the taken-over source, with its remainder, and the cached built element.
    TPartElements MElements;
    std::unique_ptr<TCitation> MCitation;
    std::unique_ptr<TStudyScope> MScope;
    std::unique_ptr<TMethodology> MMethodology;
    std::unique_ptr<TAccessConditions> MAccessConditions;
    std::unique_ptr<TOtherStudyMaterials> MOtherStudyMaterials;
};

} // namespace KVTstat
