#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/LinkManager.h"
#include "kvtstat/docs/Version.h"

#include <array>
#include <memory>
#include <string>

namespace KVTstat {

class TDatasetImpl;

// Every change ends in the dataset's change entry for this part.
class TFileDescriptionImpl : public TLinkManager, public TVersionsManager {
public:
    // The linked-text children before the version, in the order of reading
    // and writing; the notes follow the version.
    enum TText { FileContents, ProductionPlace, ProcessingChecks, ProcessingStatus, MissingData, Notes, TextCount };

    explicit TFileDescriptionImpl(TDatasetImpl* owner);
    // Takes the element over on success.
    TFileDescriptionImpl(TDatasetImpl* owner, XML::TElement* element);
    ~TFileDescriptionImpl() override;
    TFileDescriptionImpl(const TFileDescriptionImpl&) = delete;
    TFileDescriptionImpl& operator=(const TFileDescriptionImpl&) = delete;

    void SetText(TText field, const TLinkedText& text);
    TVersion& GetVersion() { return *MVersion; }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TDatasetImpl* MOwner = nullptr;
    TPartElements MElements;
    std::array<std::unique_ptr<TLinkedText>, TextCount> MTexts;
    std::unique_ptr<TVersion> MVersion;
};

} // namespace KVTstat
