#pragma once

#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"
#include "study/docs/ListParts.h"

#include <memory>

namespace DravonoImpl {
class TAvailabilityImpl;
}

namespace Dravono {

// On which media and at which places the data are stored, and in what state (element Availability).
// Made by its owner from an implementation; not copyable.
class TAvailability {
public:
    explicit TAvailability(DravonoImpl::TAvailabilityImpl* impl);
    ~TAvailability();
    TAvailability(const TAvailability&) = delete;
    TAvailability& operator=(const TAvailability&) = delete;

    TUnicode GetMedia() const;
    void SetMedia(const TUnicode& value);
    const TStorageLocations& GetStorageLocations() const;
    TStorageLocations& GetStorageLocations();
    const TStorageLocations& SetStorageLocations(const TStorageLocations& value);
    TLinkedText GetOriginatingArchive() const;
    const TLinkedText& SetOriginatingArchive(const TLinkedText& value);
    TLinkedText GetStatus() const;
    const TLinkedText& SetStatus(const TLinkedText& value);
    TLinkedText GetExtent() const;
    const TLinkedText& SetExtent(const TLinkedText& value);
    TLinkedText GetCompleteness() const;
    const TLinkedText& SetCompleteness(const TLinkedText& value);
    TLinkedText GetFileCount() const;
    const TLinkedText& SetFileCount(const TLinkedText& value);
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    // Whether the part would write anything.
    bool HasContent() const;

    DravonoImpl::TAvailabilityImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TAvailabilityImpl> MImpl;
};

} // namespace Dravono
