#pragma once

namespace KVTstat {

class TStudyDescriptionImpl;
class TDatasetImpl;
class TCitation;

// The study description, element "StudyDesc": describes the study. The dataset owns it and stores it in a block of its own.
class TStudyDescription {
public:
    explicit TStudyDescription(TStudyDescriptionImpl* impl);
    ~TStudyDescription();
    TStudyDescription(const TStudyDescription&) = delete;
    TStudyDescription& operator=(const TStudyDescription&) = delete;

    TCitation& GetCitation();

private:
    friend class TDatasetImpl;
    TStudyDescriptionImpl* MImpl;
};

} // namespace KVTstat
