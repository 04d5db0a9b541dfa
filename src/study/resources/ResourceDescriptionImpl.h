#pragma once

#include "foundation/FileName.h"
#include "foundation/Unicode.h"
#include "study/resources/ResDescParts.h"
#include "study/resources/ResDescValues.h"

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TExtResDefImpl;

// The fields of a resource description and its change bookkeeping. Every
// setter of the description handle lands here.
class TResourceDescriptionImpl {
public:
    // An empty description without owner, or with the definition that holds it.
    TResourceDescriptionImpl();
    explicit TResourceDescriptionImpl(TExtResDefImpl* Owner);
    ~TResourceDescriptionImpl();
    TResourceDescriptionImpl(const TResourceDescriptionImpl&) = delete;
    TResourceDescriptionImpl& operator=(const TResourceDescriptionImpl&) = delete;

    // The definition that receives the change notices; not owned.
    void SetOwner(TExtResDefImpl* Owner) { MOwner = Owner; }
    TExtResDefImpl* GetOwner() const { return MOwner; }
    bool IsModified() const { return MModified; }
    void ClearModified() { MModified = false; }
    // Sets the modified mark and tells the owner, if any.
    void Changed();

    void SetID(const TUnicode& value);
    const TUnicode& GetID() const { return MID; }
    void SetResourceType(int value);
    int GetResourceType() const { return MResourceType; }
    void SetURI(const TUnicode& value);
    const TUnicode& GetURI() const { return MURI; }
    void SetFile(const FileUtils::TFileName& value);
    const FileUtils::TFileName& GetFile() const { return MFile; }
    void SetAccessibility(const TUnicode& value);
    const TUnicode& GetAccessibility() const { return MAccessibility; }
    void SetAggregation(const TUnicode& value);
    const TUnicode& GetAggregation() const { return MAggregation; }
    void SetStatus(const TUnicode& value);
    const TUnicode& GetStatus() const { return MStatus; }

    // Parts and lists: stored as a copy, always a change.
    void SetTitles(const Dravono::TTitles& value);
    const Dravono::TTitles& GetTitles() const { return MTitles; }
    void SetCreators(const Dravono::TStringList& value);
    const Dravono::TStringList& GetCreators() const { return MCreators; }
    void SetSubjects(const Dravono::TSubjects& value);
    const Dravono::TSubjects& GetSubjects() const { return MSubjects; }
    void SetDescription(const Dravono::TDescription& value);
    const Dravono::TDescription& GetDescription() const { return MDescription; }
    void SetPublishers(const Dravono::TStringList& value);
    const Dravono::TStringList& GetPublishers() const { return MPublishers; }
    void SetContributors(const Dravono::TStringList& value);
    const Dravono::TStringList& GetContributors() const { return MContributors; }
    void SetDates(const Dravono::TResDescDates& value);
    const Dravono::TResDescDates& GetDates() const { return MDates; }
    void SetFormat(const Dravono::TFormat& value);
    const Dravono::TFormat& GetFormat() const { return MFormat; }
    void SetIdentifiers(const Dravono::TIdentifiers& value);
    const Dravono::TIdentifiers& GetIdentifiers() const { return MIdentifiers; }
    void SetSources(const Dravono::TStringList& value);
    const Dravono::TStringList& GetSources() const { return MSources; }
    void SetLanguages(const Dravono::TStringList& value);
    const Dravono::TStringList& GetLanguages() const { return MLanguages; }
    void SetRelations(const Dravono::TRelations& value);
    const Dravono::TRelations& GetRelations() const { return MRelations; }
    void SetCoverage(const Dravono::TCoverage& value);
    const Dravono::TCoverage& GetCoverage() const { return MCoverage; }
    void SetRights(const Dravono::TRights& value);
    const Dravono::TRights& GetRights() const { return MRights; }
    void SetAddressees(const Dravono::TAddressees& value);
    const Dravono::TAddressees& GetAddressees() const { return MAddressees; }
    void SetAudience(const Dravono::TAudience& value);
    const Dravono::TAudience& GetAudience() const { return MAudience; }
    void SetTypes(const Dravono::TStringList& value);
    const Dravono::TStringList& GetTypes() const { return MTypes; }
    void SetLocations(const Dravono::TLocations& value);
    const Dravono::TLocations& GetLocations() const { return MLocations; }
    void SetPreservation(const Dravono::TPreservation& value);
    const Dravono::TPreservation& GetPreservation() const { return MPreservation; }
    void SetMandates(const Dravono::TMandates& value);
    const Dravono::TMandates& GetMandates() const { return MMandates; }
    void SetDisposal(const Dravono::TDisposal& value);
    const Dravono::TDisposal& GetDisposal() const { return MDisposal; }

    // What the stored element held that this version does not read: a
    // "ResourceDescription" element with the unknown attributes and child
    // elements of the root, and, for each part element that held unknown
    // attributes or children, a child of that part's name holding them.
    // Null when there was nothing unknown. Written back with the description.
    const XML::TElement* GetUnknownContent() const { return MUnknownContent.get(); }
    void SetUnknownContent(std::unique_ptr<XML::TElement> Content);

private:
    TExtResDefImpl* MOwner = nullptr;
    bool MModified = false;
    TUnicode MID;
    int MResourceType = 0;
    TUnicode MURI;
    FileUtils::TFileName MFile;
    TUnicode MAccessibility;
    TUnicode MAggregation;
    TUnicode MStatus;
    Dravono::TTitles MTitles;
    Dravono::TStringList MCreators;
    Dravono::TSubjects MSubjects;
    Dravono::TDescription MDescription;
    Dravono::TStringList MPublishers;
    Dravono::TStringList MContributors;
    Dravono::TResDescDates MDates;
    Dravono::TFormat MFormat;
    Dravono::TIdentifiers MIdentifiers;
    Dravono::TStringList MSources;
    Dravono::TStringList MLanguages;
    Dravono::TRelations MRelations;
    Dravono::TCoverage MCoverage;
    Dravono::TRights MRights;
    Dravono::TAddressees MAddressees;
    Dravono::TAudience MAudience;
    Dravono::TStringList MTypes;
    Dravono::TLocations MLocations;
    Dravono::TPreservation MPreservation;
    Dravono::TMandates MMandates;
    Dravono::TDisposal MDisposal;
    std::unique_ptr<XML::TElement> MUnknownContent;
};

} // namespace DravonoImpl
