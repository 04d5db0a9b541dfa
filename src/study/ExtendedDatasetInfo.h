#pragma once

#include "foundation/CopyProtected.h"

#include <memory>
#include <set>
#include <vector>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class TDatasetImpl;
class TVarList;

// Facts about a dataset that are not documentation (element ExtDatasetInfo):
// its weight variables, its default map variable, the datasets it relates to,
// and its base and external keys. Every ID is checked against the dataset and
// the study when the element is read; the values never change afterwards.
class TExtendedDatasetInfo : public TCopyProtected {
public:
    // Empty information.
    explicit TExtendedDatasetInfo(TDatasetImpl* Owner);
    // Takes the element over and reads it; Dravono::EInvalidFile for a value
    // that is malformed or names what the dataset or the study does not hold.
    TExtendedDatasetInfo(TDatasetImpl* Owner, XML::TElement* Element);
    ~TExtendedDatasetInfo() override;

    std::set<int> GetWeighting() const;
    int GetDefaultMapVar() const { return MDefaultMapVar; }
    std::vector<int> GetRelations() const { return MRelations; }
    std::set<int> GetBaseKeys() const { return MBaseKeys; }
    std::set<int> GetExternalKeys() const { return MExternalKeys; }

    // The rebuilt element, owned by the information; null when there is nothing to write.
    XML::TElement* GetElement();

private:
    void Initialize();
    void ReadWeighting();
    void ReadMap();
    void ReadRelations();
    void ReadKeys(const char* name, std::set<int>& keys);
    void CheckKeys() const;
    void CheckVar(int ID) const;
    void CheckRelation(int ID) const;

    TDatasetImpl* MOwner;
    std::unique_ptr<XML::TElement> MSource;
    std::unique_ptr<XML::TElement> MBuilt;
    int MDefaultMapVar = 0;
    std::unique_ptr<TVarList> MWeighting;
    std::vector<int> MRelations;
    std::set<int> MBaseKeys;
    std::set<int> MExternalKeys;
};

} // namespace DravonoImpl
