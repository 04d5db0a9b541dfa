#pragma once

#include "foundation/CopyProtected.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

class AVariableImpl;
class TDataset;
class TStatisticsOptions;
class TVarList;

// The extended information of one stored variable, kept as its "ExtVarInf"
// element: the widths of the value and label columns of a data view, the
// time-dimension and geographical flags, the statistics options, the names of
// the variable's weight variables and how many weightings use the variable
// itself as a weight.
//
// Everything of a stored element that this class does not read stays in it and
// is written back ahead of what the class adds. Every change drops the built
// element and tells the owning variable.
class TExtendedVarInfo : public TCopyProtected {
public:
    static constexpr std::int32_t MIN_COL_WIDTH = 5;
    static constexpr std::int32_t MAX_COL_WIDTH = 1000;
    static constexpr std::int32_t DefaultValueColWidth = 40;
    static constexpr std::int32_t DefaultLabelColWidth = 90;

    // Empty information with default values.
    TExtendedVarInfo(TDataset* dataset, AVariableImpl* owner);
    // Takes the "ExtVarInf" element over and reads it; nothing is taken when
    // a check or the reading fails.
    TExtendedVarInfo(TDataset* dataset, AVariableImpl* owner, XML::TElement* element);
    ~TExtendedVarInfo() override;

    // A width below 5 becomes 5; one above 1000 is refused.
    void SetValueColWidth(std::int32_t width);
    void SetLabelColWidth(std::int32_t width);
    void SetIsTimeDimension(bool value);
    void SetIsGeographical(bool value);
    // Replaces the weight variables unless the names are the same.
    void SetWeights(const std::set<std::string>& names);
    void RenameWeightVariable(const std::string& oldName, const std::string& newName);
    void IncUsedAsWeightCount();
    // "UsedAsWeightCount<0." below 0.
    void DecUsedAsWeightCount();

    std::int32_t GetValueColWidth() const { return MValueColWidth; }
    std::int32_t GetLabelColWidth() const { return MLabelColWidth; }
    TStatisticsOptions& GetStatisticsOptions() { return *MStatisticsOptions; }
    std::set<std::string> GetWeights() const;
    std::int32_t GetUsedAsWeightCount() const { return MUsedAsWeightCount; }

    // The element to store, owned by this object and valid until the next
    // change; null when there is nothing to store.
    const XML::TElement* GetElement();
    // Drops the built elements once they were stored, so that a dataset of
    // many variables does not keep a tree of each; the next GetElement builds
    // them again.
    void ReleaseElement();
    // Drops the built element and tells the owner.
    void Changed();

    [[noreturn]] static void InvalidOp(const std::string& message);

private:
    void Initialize();
    void BuildElement();
    static void CheckWidth(std::int32_t width);
    void SetWidth(std::int32_t& field, std::int32_t width);

    TDataset* MDataset;
    AVariableImpl* MOwner;
    // The stored element; null for new information.
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuilt;
    std::int32_t MValueColWidth = DefaultValueColWidth;
    std::int32_t MLabelColWidth = DefaultLabelColWidth;
    bool MIsTimeDimension = false;
    bool MIsGeographical = false;
    std::unique_ptr<TStatisticsOptions> MStatisticsOptions;
    // Null while no weights were read or set.
    std::unique_ptr<TVarList> MWeights;
    std::int32_t MUsedAsWeightCount = 0;
};

} // namespace KVTstat
