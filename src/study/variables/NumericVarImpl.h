#pragma once

#include "study/variables/CategoryVarImpl.h"
#include "study/variables/MissingDefinition.h"
#include "study/variables/NumericVar.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace FileUtils {
class TDataBuffer;
}

namespace Dravono {
class TCategories;
}

namespace DravonoImpl {

class TDatasetImpl;

// The numeric part of a variable: its record fields and its case values, read
// through a window of at most 6144 consecutive cases that starts at the case
// asked for.
class TNumericVarImpl : public TCategoryVarImpl {
public:
    static constexpr int WINDOW_SIZE = 6144;

    // Reads the numeric fields of the record; EInvalidFile for a value out of
    // its range or a case-data block too small for the dataset's cases.
    TNumericVarImpl(TDatasetImpl* Owner, int ID);
    ~TNumericVarImpl() override;

    Dravono::TNumericVar::TDataType GetDataType() const { return MDataType; }
    std::int64_t GetValueOffset() const { return MValueOffset; }
    Dravono::TVariable::TMeasure GetMeasure() const { return MMeasure; }
    int GetAdditivity() const { return MAdditivity; }
    int GetAggregationMethod() const { return MAggregationMethod; }
    double GetMin() const { return MMin; }
    double GetMax() const { return MMax; }
    int GetDecimals() const { return MDecimals; }
    bool GetImplicitDecimals() const { return MImplicitDecimals; }
    Dravono::TMissing GetMissing(int Index) const;
    bool IsMissing(double Value) const;

    Dravono::TCategories& GetCategories();
    bool HasStoredCategories() const { return MCategories || MCategoriesID > 0; }
    void CategoriesChanged() override;

    double GetData(int Index);
    // Cases From to To (swapped when To < From); the window is given up.
    void GetData(int From, int To, std::vector<double>& Values);
    void GetData(std::vector<double>& Values);

    void DropBuffer();
    int GetIndex() const;
    bool IsReadOnly() const;

private:
    void Initialize();
    void LoadCategories();
    void CreateBuffer(int First);
    std::int64_t CaseDataBytes(std::int64_t Cases) const;
    int GetCaseDataBlockID() const;

    TDatasetImpl* MOwner;
    bool MIsVirtual = false;
    int MID;
    std::unique_ptr<Dravono::TNumericEvaluator> MEvaluator;
    Dravono::TNumericVar::TDataType MDataType = Dravono::TNumericVar::NODATA;
    int MBytesPerCase = 0;
    std::int64_t MValueOffset = 0;
    bool MOffsetSafe = true;
    Dravono::TVariable::TMeasure MMeasure = Dravono::TVariable::UNDEFINED;
    int MAdditivity = 0;
    int MAggregationMethod = 0;
    double MMin = 0;
    double MMax = 0;
    int MDecimals = 0;
    bool MImplicitDecimals = false;
    Dravono::TMissing MMissing[3];
    std::unique_ptr<Dravono::TCategories> MCategories;
    int MCategoriesID = 0;
    bool MCategoriesChanged = false;
    int MWindowFirst = 0;
    int MWindowCount = 0;
    bool MWindowModified = false;
    std::unique_ptr<FileUtils::TDataBuffer> MWindow;
};

} // namespace DravonoImpl
