/*
 * Declares the implementation behind THoldings: a documentation part that holds one text and three
 * attribute strings and reports its changes to an APartOwner.
 */
#pragma once

#include "study/docs/DocumentationPart.h"
#include "study/docs/Holdings.h"
#include "study/docs/PartOwners.h"

#include <memory>

namespace DravonoImpl {

class THoldingsImpl : public TDocumentationPartImpl {
public:
    // A new empty part.
    explicit THoldingsImpl(APartOwner* owner);
    // Reads the Holdings element, which the part takes over.
    THoldingsImpl(APartOwner* owner, XML::TElement* element);
    ~THoldingsImpl() override;

    const TUnicode& GetText() const { return MText; }
    void SetText(const TUnicode& value);
    const TUnicode& GetLocation() const { return MLocation; }
    void SetLocation(const TUnicode& value);
    const TUnicode& GetCallNumber() const { return MCallNumber; }
    void SetCallNumber(const TUnicode& value);
    const TUnicode& GetURI() const { return MURI; }
    void SetURI(const TUnicode& value);

    // Drops the built element and tells the owner, if there is one; every setter calls it only
    // after a value really changed.
    void Changed();

private:
    void ReadMembers();
    bool MembersHaveContent() const override;
    void WriteMembers(XML::TElement& built) override;

    // Assigned last in both constructors; Changed skips the notice while it is null.
    APartOwner* MOwner = nullptr;
    TUnicode MText;
    TUnicode MLocation;
    TUnicode MCallNumber;
    TUnicode MURI;
};

} // namespace DravonoImpl
