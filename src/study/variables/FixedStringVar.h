#pragma once

#include "study/variables/MissingDefinition.h"
#include "study/variables/Variable.h"

#include <string>
#include <vector>

namespace DravonoImpl {
class TFixedStringVarImpl;
}

namespace Dravono {

class TCategories;

// The source of a computed fixed-string variable's texts.
class TFixedStringEvaluator {
public:
    virtual ~TFixedStringEvaluator() = default;
    virtual std::string Evaluate(const TDataset& Dataset, int Index) = 0;
};

// A variable of one text of at most Length (1 to 255) bytes per case. The file
// stores the texts in Windows-1252; they are handed out in UTF-8 (so a text
// may be longer than Length bytes): the bytes before the first byte 0,
// trailing blanks included; the empty text is the absent value. Missing values
// are UTF-8 too.
class TFixedStringVar : public TVariable {
public:
    // Takes both implementations.
    TFixedStringVar(DravonoImpl::TFixedStringVarImpl* Impl, DravonoImpl::TVariableImpl* VarImpl);
    ~TFixedStringVar() override;

    int GetLength() const;
    // Index 0 to 2.
    TStringMissing GetMissing(int Index) const;
    const TCategories& GetCategories() const;
    // False when the variable stores no categories and none were read or
    // set: it then has neither categories nor level descriptions, and this
    // answer loads nothing.
    bool HasStoredCategories() const;
    bool HasGeoMap() const;
    bool IsGeographical() const;
    // The empty text, or a UTF-8 text equal byte for byte to a DISCRETE definition.
    bool IsMissing(const std::string& Text) const;
    std::string GetData(int Index) const;
    void GetData(std::vector<std::string>& Values) const;

    DravonoImpl::TFixedStringVarImpl& GetFixedStringImpl() const { return *MImpl; }

private:
    DravonoImpl::TFixedStringVarImpl* MImpl;
};

} // namespace Dravono
