#pragma once

#include "study/variables/CategoryVarImpl.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/MissingDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace FileUtils {
class TDataBuffer;
}

namespace Dravono {
class TCategories;
}

namespace DravonoImpl {

class TDatasetImpl;

// The fixed-string part of a variable: its length, missing values and
// categories, and its texts read through a window of at most 6144 cases.
class TFixedStringVarImpl : public TCategoryVarImpl {
public:
    static constexpr int WINDOW_SIZE = 6144;

    // Reads the record; EInvalidFile for a length of 0, an unknown missing
    // type or a case-data block too small for the dataset's cases.
    TFixedStringVarImpl(TDatasetImpl* Owner, int ID);
    ~TFixedStringVarImpl() override;

    int GetLength() const { return MLength; }
    Dravono::TStringMissing GetMissing(int Index) const;
    bool IsMissing(const std::string& Text) const;

    Dravono::TCategories& GetCategories();
    bool HasStoredCategories() const { return MCategories || MCategoriesID > 0; }
    void CategoriesChanged() override;

    std::string GetData(int Index);
    // Cases From to To (swapped when To < From), through the window.
    void GetData(int From, int To, std::vector<std::string>& Values);
    void GetData(std::vector<std::string>& Values);

    void DropBuffer();
    int GetIndex() const;
    bool IsReadOnly() const;

private:
    void Initialize();
    void LoadCategories();
    void CreateBuffer(int First);
    int GetCaseDataBlockID() const;

    TDatasetImpl* MOwner;
    int MID;
    bool MIsVirtual = false;
    std::unique_ptr<Dravono::TFixedStringEvaluator> MEvaluator;
    int MLength = 0;
    Dravono::TStringMissing MMissing[3];
    std::unique_ptr<Dravono::TCategories> MCategories;
    int MCategoriesID = 0;
    bool MCategoriesChanged = false;
    int MWindowFirst = 0;
    int MWindowCount = 0;
    bool MWindowModified = false;
    std::unique_ptr<FileUtils::TDataBuffer> MWindow;
};

} // namespace DravonoImpl
