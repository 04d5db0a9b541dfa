#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "study/variables/Variable.h"

#include <cstdint>
#include <memory>

namespace Dravono {
class TVariableDocumentation;
}

namespace DravonoImpl {

class TDatasetImpl;
class TExtendedVarInfo;

// The part of a variable that all kinds share, read from the variable's
// record; label, documentation and extended information are loaded once, on
// first use.
class TVariableImpl : public TCopyProtected {
public:
    // Reads the common fields of the record; EInvalidFile for a name that
    // breaks the name rules.
    TVariableImpl(TDatasetImpl* Owner, int ID);
    ~TVariableImpl() override;

    int GetID() const { return MID; }
    Dravono::TVariable::TType GetType() const { return MType; }
    const TUnicode& GetName() const { return MName; }
    TDatasetImpl& GetOwner() const { return *MOwner; }
    int GetRecord() const { return MRecord; }
    int GetStartPos() const { return MStartPos; }
    int GetWidth() const { return MWidth; }
    std::uint8_t GetByte159() const { return MByte159; }
    bool IsVirtual() const { return MIsVirtual; }

    const TUnicode& GetLabel();
    Dravono::TVariableDocumentation& GetDocumentation();
    bool HasStoredDocumentation() const { return MDocumentation || MDocumentationID > 0; }
    TExtendedVarInfo& GetExtendedVarInfo();
    // For reading only: a variable that stores no extended information and
    // has not made its own answers from its dataset's shared defaults.
    const TExtendedVarInfo& ReadExtendedVarInfo();
    bool IsGeographical();
    int GetIndex() const;

    // The name rules: 1 to 32 UTF-16 units, a letter a-z or A-Z first, then
    // letters, digits and . _ # @ $; EInvalidFile otherwise.
    static void CheckVarName(const TUnicode& Name);

    // Change notices, passed up to the dataset.
    void Changed(bool DocumentationChanged);
    void DocumentationChanged();

private:
    void Initialize();
    void LoadLabel();
    void LoadDocumentation();
    void LoadExtendedVarInfo();

    TDatasetImpl* MOwner;
    bool MIsVirtual = false;
    int MID;
    TUnicode MName;
    Dravono::TVariable::TType MType = Dravono::TVariable::NUMERIC;
    int MRecord = 0;
    int MStartPos = 0;
    int MWidth = 0;
    std::uint8_t MByte159 = 0;
    std::unique_ptr<TUnicode> MLabel;
    int MLabelID = 0;
    std::unique_ptr<TExtendedVarInfo> MExtendedVarInfo;
    int MExtendedVarInfoID = 0;
    std::unique_ptr<Dravono::TVariableDocumentation> MDocumentation;
    int MDocumentationID = 0;
    bool MDocumentationChanged = false;
};

} // namespace DravonoImpl
