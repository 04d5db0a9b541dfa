#pragma once

// The resource description of one external resource: its identification (ID,
// resource type, URI or file name) and twenty-four descriptive entries, the
// fifteen parts and nine lists and texts held directly.
//
// Every change sets the description's modified mark and, when the description
// has an owner (the external-resource definition that holds it), tells the
// owner. Texts, the resource type and the file name count as changed only when
// the new value differs; storing a part or a list always counts, equal or not.

#include "foundation/FileName.h"
#include "foundation/Unicode.h"
#include "study/resources/ResDescParts.h"
#include "study/resources/ResDescValues.h"

namespace DravonoImpl {
class TResourceDescriptionImpl;
}

namespace Dravono {

class TResourceDescription {
public:
    // Values of the resource type: which of URI and file name locates the resource.
    enum { URI = 0, FILE = 1 };

    // A new description without owner, every field empty.
    TResourceDescription();
    // Wraps and owns the implementation.
    explicit TResourceDescription(DravonoImpl::TResourceDescriptionImpl* impl);
    ~TResourceDescription();
    TResourceDescription(const TResourceDescription&) = delete;
    TResourceDescription& operator=(const TResourceDescription&) = delete;

    // Makes the description count as unchanged; tells nobody.
    void ClearModified();

    void SetID(const TUnicode& value);
    TUnicode GetID() const;
    void SetResourceType(int value);
    int GetResourceType() const;
    void SetURI(const TUnicode& value);
    TUnicode GetURI() const;
    // File names are the same when their full paths are byte-equal.
    void SetFile(const FileUtils::TFileName& value);
    FileUtils::TFileName GetFile() const;

    void SetTitles(const TTitles& value);
    const TTitles& GetTitles() const;
    void SetCreators(const TStringList& value);
    const TStringList& GetCreators() const;
    void SetSubjects(const TSubjects& value);
    const TSubjects& GetSubjects() const;
    void SetDescription(const TDescription& value);
    const TDescription& GetDescription() const;
    void SetPublishers(const TStringList& value);
    const TStringList& GetPublishers() const;
    void SetContributors(const TStringList& value);
    const TStringList& GetContributors() const;
    void SetDates(const TResDescDates& value);
    const TResDescDates& GetDates() const;
    void SetFormat(const TFormat& value);
    const TFormat& GetFormat() const;
    void SetIdentifiers(const TIdentifiers& value);
    const TIdentifiers& GetIdentifiers() const;
    void SetSources(const TStringList& value);
    const TStringList& GetSources() const;
    void SetLanguages(const TStringList& value);
    const TStringList& GetLanguages() const;
    void SetRelations(const TRelations& value);
    const TRelations& GetRelations() const;
    void SetCoverage(const TCoverage& value);
    const TCoverage& GetCoverage() const;
    void SetRights(const TRights& value);
    const TRights& GetRights() const;
    void SetAccessibility(const TUnicode& value);
    TUnicode GetAccessibility() const;
    void SetAddressees(const TAddressees& value);
    const TAddressees& GetAddressees() const;
    void SetAggregation(const TUnicode& value);
    TUnicode GetAggregation() const;
    void SetAudience(const TAudience& value);
    const TAudience& GetAudience() const;
    void SetStatus(const TUnicode& value);
    TUnicode GetStatus() const;
    void SetTypes(const TStringList& value);
    const TStringList& GetTypes() const;
    void SetLocations(const TLocations& value);
    const TLocations& GetLocations() const;
    void SetPreservation(const TPreservation& value);
    const TPreservation& GetPreservation() const;
    void SetMandates(const TMandates& value);
    const TMandates& GetMandates() const;
    void SetDisposal(const TDisposal& value);
    const TDisposal& GetDisposal() const;

    DravonoImpl::TResourceDescriptionImpl* GetImpl() { return MImpl; }
    const DravonoImpl::TResourceDescriptionImpl* GetImpl() const { return MImpl; }

private:
    DravonoImpl::TResourceDescriptionImpl* MImpl;
};

} // namespace Dravono
