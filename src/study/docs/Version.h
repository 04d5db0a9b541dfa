#pragma once

#include "foundation/Date.h"
#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"

#include <memory>

namespace DravonoImpl {
class TVersionImpl;
}

namespace Dravono {

// The version statement of a citation, a file description or a variable's documentation (element Version).
// Made by its owner from an implementation; not copyable.
class TVersion {
public:
    explicit TVersion(DravonoImpl::TVersionImpl* impl);
    ~TVersion();
    TVersion(const TVersion&) = delete;
    TVersion& operator=(const TVersion&) = delete;

    TLinkedText GetText() const;
    const TLinkedText& SetText(const TLinkedText& value);
    TUnicode GetType() const;
    void SetType(const TUnicode& value);
    Utils::TDate GetDate() const;
    void SetDate(const Utils::TDate& value);
    TLinkedText GetResponsibility() const;
    const TLinkedText& SetResponsibility(const TLinkedText& value);
    TUnicode GetAffiliation() const;
    void SetAffiliation(const TUnicode& value);
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TVersionImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TVersionImpl> MImpl;
};

} // namespace Dravono
