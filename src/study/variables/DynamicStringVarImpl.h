#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "study/variables/DynamicStringVar.h"

#include <memory>
#include <vector>

namespace FileUtils {
class TDataBuffer;
}

namespace DravonoImpl {

class TDatasetImpl;

// The dynamic-string part of a variable: a window of at most 6144 cases whose
// block IDs and texts are all loaded when the window is made.
class TDynamicStringVarImpl : public TCopyProtected {
public:
    static constexpr int WINDOW_SIZE = 6144;

    // EInvalidFile when the case-data block is too small for the dataset's cases.
    TDynamicStringVarImpl(TDatasetImpl* Owner, int ID);
    ~TDynamicStringVarImpl() override;

    TUnicode GetData(int Index);
    // Cases From to To (swapped when To < From), through the window.
    void GetData(int From, int To, std::vector<TUnicode>& Values);
    void GetData(std::vector<TUnicode>& Values);

    // Gives the window up; false when it could not be written back.
    bool DropBuffer();
    int GetIndex() const;
    bool IsReadOnly() const;

private:
    void Initialize();
    void CreateBuffer(int First);
    void LoadStrings();
    int GetCaseDataBlockID() const;

    TDatasetImpl* MOwner;
    bool MIsVirtual = false;
    int MID;
    std::unique_ptr<Dravono::TDynamicStringEvaluator> MEvaluator;
    int MEntryWidth = 4;
    int MWindowFirst = 0;
    int MWindowCount = 0;
    bool MWindowModified = false;
    std::vector<TUnicode> MWindowTexts;
    std::vector<bool> MChanged;
    std::unique_ptr<FileUtils::TDataBuffer> MWindow;
};

} // namespace DravonoImpl
