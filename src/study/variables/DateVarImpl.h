#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Date.h"
#include "study/variables/DateVar.h"

#include <memory>
#include <vector>

namespace FileUtils {
class TDataBuffer;
}

namespace DravonoImpl {

class TDatasetImpl;

// Checks that Size bytes at Position lie inside the buffer (InvariantTest otherwise).
void CheckBlockDesc(const FileUtils::TDataBuffer& DataBuffer, int Position, int Size);
// The 4-byte date at Position: day (255 none), month (255 none), year (65535
// none). EInvalidFile for a year, month or day out of bounds.
Utils::TDate ReadStoredDate(const FileUtils::TDataBuffer& DataBuffer, int Position);

// The date part of a variable: its smallest and largest date, and its dates
// read through a window of at most 6144 cases, decoded on every read.
class TDateVarImpl : public TCopyProtected {
public:
    static constexpr int WINDOW_SIZE = 6144;

    // Reads the limits; EInvalidFile for a limit that is not legal, a minimum
    // after the maximum or a case-data block too small for the dataset's cases.
    TDateVarImpl(TDatasetImpl* Owner, int ID);
    ~TDateVarImpl() override;

    const Utils::TDate& GetMin() const { return MMin; }
    const Utils::TDate& GetMax() const { return MMax; }

    Utils::TDate GetData(int Index);
    // Cases From to To (swapped when To < From), through the window.
    void GetData(int From, int To, std::vector<Utils::TDate>& Values);
    void GetData(std::vector<Utils::TDate>& Values);

    void DropBuffer();
    int GetIndex() const;
    bool IsReadOnly() const;

private:
    void Initialize();
    void CreateBuffer(int First);
    int GetCaseDataBlockID() const;

    TDatasetImpl* MOwner;
    bool MIsVirtual = false;
    int MID;
    std::unique_ptr<Dravono::TDateEvaluator> MEvaluator;
    int MEntryWidth = 4;
    Utils::TDate MMin;
    Utils::TDate MMax;
    int MWindowFirst = 0;
    int MWindowCount = 0;
    bool MWindowModified = false;
    std::unique_ptr<FileUtils::TDataBuffer> MWindow;
};

} // namespace DravonoImpl
