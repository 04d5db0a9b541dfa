#pragma once

namespace KVTstat {

class TFileDescriptionImpl;
class TDatasetImpl;
class TLinkedText;
class TVersion;

// The file description, element "FileDesc": what the data file contains,
// where it was produced, its checks and processing, how missing data are
// handled, its version and notes. The dataset owns it and stores it in a
// block of its own.
class TFileDescription {
public:
    explicit TFileDescription(TFileDescriptionImpl* impl);
    ~TFileDescription();
    TFileDescription(const TFileDescription&) = delete;
    TFileDescription& operator=(const TFileDescription&) = delete;

    void SetFileContents(const TLinkedText& text);
    void SetProductionPlace(const TLinkedText& text);
    void SetProcessingChecks(const TLinkedText& text);
    void SetProcessingStatus(const TLinkedText& text);
    void SetMissingData(const TLinkedText& text);
    void SetNotes(const TLinkedText& text);
    TVersion& GetVersion();

private:
    friend class TDatasetImpl;
    friend struct TPartAccess;
    TFileDescriptionImpl* MImpl;
};

} // namespace KVTstat
