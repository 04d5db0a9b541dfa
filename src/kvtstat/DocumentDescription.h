#pragma once

namespace KVTstat {

class TDocumentDescriptionImpl;
class TDatasetImpl;
class TCitation;

// The document description, element "DocDesc": describes the documentation itself. The dataset owns it and stores it in a block of its own.
class TDocumentDescription {
public:
    explicit TDocumentDescription(TDocumentDescriptionImpl* impl);
    ~TDocumentDescription();
    TDocumentDescription(const TDocumentDescription&) = delete;
    TDocumentDescription& operator=(const TDocumentDescription&) = delete;

    TCitation& GetCitation();

private:
    friend class TDatasetImpl;
    TDocumentDescriptionImpl* MImpl;
};

} // namespace KVTstat
