#pragma once

#include "kvtstat/Citation.h"
#include "kvtstat/DocumentationPart.h"

#include <memory>

namespace KVTstat {

class TDatasetImpl;

// Reads the citation ("Citation") of a "StudyDesc" element; the rest of the
// element is kept and written back ahead of it. Every change ends in the
// dataset's change entry for this part.
class TStudyDescriptionImpl : public TCitationsManager {
public:
    explicit TStudyDescriptionImpl(TDatasetImpl* owner);
    // Takes the element over on success.
    TStudyDescriptionImpl(TDatasetImpl* owner, XML::TElement* element);
    ~TStudyDescriptionImpl() override;
    TStudyDescriptionImpl(const TStudyDescriptionImpl&) = delete;
    TStudyDescriptionImpl& operator=(const TStudyDescriptionImpl&) = delete;

    TCitation& GetCitation() { return *MCitation; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TDatasetImpl* MOwner = nullptr;
    TPartElements MElements;
    std::unique_ptr<TCitation> MCitation;
};

} // namespace KVTstat
