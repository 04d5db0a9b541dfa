#pragma once

#include "study/docs/Availability.h"
#include "study/docs/LinkedText.h"
#include "study/docs/UseStatement.h"

#include <memory>

namespace DravonoImpl {
class TAccessConditionsImpl;
}

namespace Dravono {

// Under which conditions the data of a study are available and may be used (element AccessConditions).
// Made by its owner from an implementation; not copyable.
class TAccessConditions {
public:
    explicit TAccessConditions(DravonoImpl::TAccessConditionsImpl* impl);
    ~TAccessConditions();
    TAccessConditions(const TAccessConditions&) = delete;
    TAccessConditions& operator=(const TAccessConditions&) = delete;

    const TAvailability& GetAvailability() const;
    TAvailability& GetAvailability();
    const TUseStatement& GetUseStatement() const;
    TUseStatement& GetUseStatement();
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TAccessConditionsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TAccessConditionsImpl> MImpl;
};

} // namespace Dravono
