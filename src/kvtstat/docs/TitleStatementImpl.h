/*
 * Declares the implementation behind TTitleStatement. The title attributes live in an array
 * indexed by TField, the source and cached build live in MElements, and Changed reports upward to
 * the owning citation.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/TitleStatement.h"

#include <array>
#include <string>

namespace KVTstat {

class TCitationImpl;

class TTitleStatementImpl {
public:
    // The attributes in the order of reading and writing.
    enum TField { Title, SubTitle, AltTitle, ParaTitle, IDNo, FieldCount };

    explicit TTitleStatementImpl(TCitationImpl* owner);
    // Takes the element over on success.
    TTitleStatementImpl(TCitationImpl* owner, XML::TElement* element);
    ~TTitleStatementImpl();
    TTitleStatementImpl(const TTitleStatementImpl&) = delete;
    TTitleStatementImpl& operator=(const TTitleStatementImpl&) = delete;

    void Set(TField field, const TUnicode& value);
    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    TCitationImpl* MOwner = nullptr;
    TPartElements MElements;
    // FieldCount sizes the array, so a new enum value placed before it adds a slot, and
    // AttributeNames in the source file must grow to match.
    std::array<TUnicode, FieldCount> MFields;
};

} // namespace KVTstat
