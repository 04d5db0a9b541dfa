/*
 * Declares the implementation of the title statement, a documentation part whose content is five
 * strings kept as members and read from and written to attributes of its TitleStmt element.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/PartOwners.h"
#include "study/docs/TitleStatement.h"

#include <memory>

namespace DravonoImpl {

class TTitleStatementImpl : public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit TTitleStatementImpl(APartOwner* owner);
    // Reads the TitleStmt element, which the part takes over.
    TTitleStatementImpl(APartOwner* owner, XML::TElement* element);
    ~TTitleStatementImpl() override;

    // Getters return references to the members, which stay valid while the part exists and show
    // any later changes.
    const TUnicode& GetTitle() const { return MTitle; }
    void SetTitle(const TUnicode& value);
    const TUnicode& GetSubTitle() const { return MSubTitle; }
    void SetSubTitle(const TUnicode& value);
    const TUnicode& GetAlternativeTitle() const { return MAlternativeTitle; }
    void SetAlternativeTitle(const TUnicode& value);
    const TUnicode& GetParallelTitle() const { return MParallelTitle; }
    void SetParallelTitle(const TUnicode& value);
    const TUnicode& GetIDNumber() const { return MIDNumber; }
    void SetIDNumber(const TUnicode& value);

    void Changed();

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Owning part to notify on change; it is set only after the attributes are read.
    APartOwner* MOwner = nullptr;
    TUnicode MTitle;
    TUnicode MSubTitle;
    TUnicode MAlternativeTitle;
    TUnicode MParallelTitle;
    TUnicode MIDNumber;
};

} // namespace DravonoImpl
