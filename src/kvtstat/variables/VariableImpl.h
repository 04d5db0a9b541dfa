#pragma once

#include "foundation/CopyProtected.h"
#include "kvtstat/Format.h"
#include "kvtstat/StoredBlock.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace KVTstat {

class TDatasetImpl;
class TDataBuffer;
class TVariableDocumentation;
class TExtendedVarInfo;
class TStatisticsOptions;

// The most cases a variable holds in memory at once; a dynamic-string variable
// loads a larger window when it is written.
inline constexpr int CaseBlockSize = 6144;
inline constexpr int WriteCaseBlockSize = 307200;

// A piece of a variable stored in a block of its own whose ID a field of the
// variable record holds.
using TVariableBlock = TStoredBlock;

// The base of the two implementation parts of a stored variable: it ties a
// part to its dataset and to the variable's index (which is also the index of
// its definition record) and holds the checks and the error raiser that all
// parts share.
class AVariableImpl : public TCopyProtected {
public:
    // Raises "Owner==NULL." for no dataset and "Index==-1." for index -1.
    AVariableImpl(TDatasetImpl* dataset, int index);
    ~AVariableImpl() override;

    // The change notices of the pieces a variable owns (value labels,
    // documentation, extended information).
    virtual void CategoriesChanged() = 0;
    virtual void DocumentationChanged() = 0;
    virtual void ExtendedVarInfoChanged() = 0;

    int GetIndex() const { return MIndex; }
    int SetIndex(int index);
    TDatasetImpl* GetDataset() const { return MDataset; }

    // "Cannot modify a read-only dataset."
    void CheckWritable() const;
    // "Index(n) out of bounds." outside 0 .. case count - 1.
    void CheckCaseIndex(int index) const;

    // Raises EVariableError with the message. Never returns.
    [[noreturn]] static void InvalidOp(const std::string& message);

protected:
    // The variable's definition record, kept by the dataset.
    TDataBuffer& Record() const;
    // Writes the record back into the variable-definition block.
    void SaveRecord() const;
    // The position in the file of a block, and of the case-data block whose
    // ID the record holds.
    std::int64_t BlockPosition(int id) const;
    std::int64_t DataBlockPosition() const;

    // The first save phase of a stored piece: an empty content frees the
    // block, any other resizes it or allocates one. False when the file
    // cannot grow.
    bool ReserveBlock(TVariableBlock& block, std::string content) const;
    // The second phase: writes the prepared bytes and a changed block ID into
    // the record. False when the file refused a write.
    bool WriteBlock(TVariableBlock& block) const;
    // A copy of Block holding Content as its prepared bytes.
    static TVariableBlock PackedCopy(const TVariableBlock& block, std::string content);

private:
    TDatasetImpl* MDataset;
    int MIndex;
};

// The common part of every stored variable: name, label, source layout and
// the format code, and the blocks of the label, the variable documentation and
// the extended variable information.
class TVariableImpl : public AVariableImpl {
public:
    TVariableImpl(TDatasetImpl* dataset, int index);
    ~TVariableImpl() override;

    void CategoriesChanged() override {}
    void DocumentationChanged() override;
    void ExtendedVarInfoChanged() override;

    const std::string& GetName() const { return MName; }
    // A new name passes the name rule and must be unique without regard to
    // case; a change of letter case alone is always allowed.
    void SetName(const std::string& name);
    // The label is read from its block on first use.
    std::string GetLabel() const;
    void SetLabel(const std::string& label);

    // The documentation, read from its block or made empty on first use.
    TVariableDocumentation& GetDocumentation() const;
    // Assigns into the documentation, which then counts as changed.
    void SetDocumentation(const TVariableDocumentation& documentation);

    // The names of the variable's weight variables.
    std::set<std::string> GetWeighting() const;
    // Refused for a weight variable, for the variable's own name, for a name
    // that no variable has and for a variable that has weights; the use counts
    // of the weight variables follow. A set equal to the loaded one changes
    // nothing.
    void SetWeighting(const std::set<std::string>& names);

    // The extended information, read from its block or made empty on first use.
    TExtendedVarInfo& GetExtendedVarInfo() const;
    // The extended information was read or made already.
    bool HasExtendedVarInfo() const { return MExtendedVarInfo != nullptr; }
    // The variable has extended information, in memory or in a block.
    bool MayHaveExtendedVarInfo() const { return MExtendedVarInfo || MExtendedVarInfoBlock.ID > 0; }
    void SetValueColWidth(int width);
    void SetLabelColWidth(int width);
    int GetValueColWidth() const;
    int GetLabelColWidth() const;
    void SetTimeDimension(bool value);
    void SetGeographical(bool value);
    TStatisticsOptions& GetStatisticsOptions();

    // TVariable::TType of the data type code; "Invalid variable type (n)." for
    // a code above 8.
    int GetType() const;
    int GetMeasure() const;

    int GetRecord() const { return MRecord; }
    int GetStartPos() const { return MStartPos; }
    int GetWidth() const { return MWidth; }
    int GetFormatCode() const { return MFormatCode; }
    // Above 0.
    void SetRecord(int record);
    void SetStartPos(int position);
    // 0 or more.
    void SetWidth(int width);
    // 0 to 255.
    void SetFormatCode(int code);

    // On a read-only dataset, drops the label, the documentation and the
    // extended information read from their blocks; the next use reads them again.
    void ReleaseParts();

    // The two save phases of the label, the documentation and the extended information.
    bool PrepareBlocks();
    bool SaveBlocks();
    // The bytes the first save phase would reserve, packed now: a copy of
    // each changed block holding them, appended to Blocks in the save's order.
    void PackBlocks(std::vector<TVariableBlock>& blocks);

private:
    // Calls Piece(block, content) for each changed piece in the save's order
    // until one returns false.
    template <class TPiece>
    bool ForEachChangedPiece(TPiece piece);
    void CheckWeighting(const std::set<std::string>& names) const;
    void LoadDefinition();
    void LoadLabel() const;
    void LoadExtendedVarInfo() const;
    void SetRecordField(int offset, int value, int& member);

    std::string MName;
    int MDataType = 0;
    int MRecord = 0;
    int MStartPos = 0;
    int MWidth = 0;
    int MFormatCode = 0;
    mutable std::unique_ptr<std::string> MLabel;
    mutable TVariableBlock MLabelBlock{Format::RecLabel};
    mutable std::unique_ptr<TVariableDocumentation> MDocumentation;
    mutable TVariableBlock MDocumentationBlock{Format::RecDocumentation};
    mutable std::unique_ptr<TExtendedVarInfo> MExtendedVarInfo;
    mutable TVariableBlock MExtendedVarInfoBlock{Format::RecExtendedVarInfo};
};

} // namespace KVTstat
