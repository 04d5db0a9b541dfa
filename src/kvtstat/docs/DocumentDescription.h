#pragma once

namespace KVTstat {

class TDocumentDescriptionImpl;
class TDatasetImpl;
class TCitation;
class TLinkedText;

// The document description, element "DocDesc": describes the documentation
// itself (its citation, guide, status, source document and notes). The
// dataset owns it and stores it in a block of its own.
class TDocumentDescription {
public:
    explicit TDocumentDescription(TDocumentDescriptionImpl* impl);
    ~TDocumentDescription();
    TDocumentDescription(const TDocumentDescription&) = delete;
    TDocumentDescription& operator=(const TDocumentDescription&) = delete;

    void SetGuide(const TLinkedText& guide);
    void SetStatus(const TLinkedText& status);
    void SetNotes(const TLinkedText& notes);
    TCitation& GetCitation();
    // The citation of the source document, kept inside "DocSource".
    TCitation& GetDocSource();

private:
    friend class TDatasetImpl;
    friend struct TPartAccess;
    TDocumentDescriptionImpl* MImpl;
};

} // namespace KVTstat
