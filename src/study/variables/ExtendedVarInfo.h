#pragma once

#include "foundation/CopyProtected.h"

#include <memory>
#include <set>

namespace XML {
class TElement;
}

namespace Dravono {
class TStatisticsOptions;
}

namespace DravonoImpl {

class TDatasetImpl;
class TVariableImpl;
class TVarList;

// A variable's ExtVarInf element: temporal and geographical flags, display
// column widths, the variables that weight it, how many it weights, and its
// statistics options. Reading takes out what it knows and keeps the rest.
class TExtendedVarInfo : public TCopyProtected {
public:
    static constexpr int MIN_COL_WIDTH = 5;
    static constexpr int MAX_COL_WIDTH = 1000;

    // Default values over a new empty ExtVarInf element.
    explicit TExtendedVarInfo(TVariableImpl* Owner);
    // Default values with no variable, only to be read (TDatasetImpl::DefaultExtendedVarInfo).
    explicit TExtendedVarInfo(TDatasetImpl* Dataset);
    // Takes the ExtVarInf element and reads it; EInvalidFile for a width out
    // of bounds or a bad weight list.
    TExtendedVarInfo(TVariableImpl* Owner, XML::TElement* Element);
    ~TExtendedVarInfo() override;

    int GetValueColWidth() const { return MValueColWidth; }
    int GetLabelColWidth() const { return MLabelColWidth; }
    bool IsTemporal() const { return MIsTemporal; }
    bool IsGeographical() const { return MIsGeographical; }
    int GetUsedAsWeightCount() const { return MUsedAsWeightCount; }
    const Dravono::TStatisticsOptions& GetStatisticsOptions() const { return *MStatisticsOptions; }
    Dravono::TStatisticsOptions& GetStatisticsOptions() { return *MStatisticsOptions; }
    // The IDs of the weight variables, ascending.
    std::set<int> GetWeighting() const;

    // The element to write, or null when there is nothing to write; built
    // once and owned here.
    const XML::TElement* GetElement();

private:
    void Initialize();
    static void CheckWidth(int Width);
    void BuildElement();

    bool MIsVirtual = false;
    TVariableImpl* MOwner;
    std::unique_ptr<XML::TElement> MElement;
    std::unique_ptr<XML::TElement> MBuiltElement;
    bool MBuilt = false;
    int MValueColWidth = 40;
    int MLabelColWidth = 90;
    bool MIsTemporal = false;
    bool MIsGeographical = false;
    std::unique_ptr<Dravono::TStatisticsOptions> MStatisticsOptions;
    std::unique_ptr<TVarList> MWeighting;
    int MUsedAsWeightCount = 0;
};

} // namespace DravonoImpl
