#pragma once

namespace KVTstat {

class TStudyDescriptionImpl;
class TDatasetImpl;
class TCitation;
class TStudyScope;
class TMethodology;
class TAccessConditions;
class TOtherStudyMaterials;

// The study description, element "StudyDesc": the study's citation, scope,
// methodology, access conditions and other materials. The dataset owns it and
// stores it in a block of its own.
class TStudyDescription {
public:
    explicit TStudyDescription(TStudyDescriptionImpl* impl);
    ~TStudyDescription();
    TStudyDescription(const TStudyDescription&) = delete;
    TStudyDescription& operator=(const TStudyDescription&) = delete;

    TCitation& GetCitation();
    TStudyScope& GetScope();
    const TStudyScope& GetScope() const;
    TMethodology& GetMethodology();
    TAccessConditions& GetAccessConditions();
    TOtherStudyMaterials& GetOtherStudyMaterials();

private:
    friend class TDatasetImpl;
    friend struct TPartAccess;
    TStudyDescriptionImpl* MImpl;
};

} // namespace KVTstat
