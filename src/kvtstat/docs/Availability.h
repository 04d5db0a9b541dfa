#pragma once

#include "foundation/Unicode.h"

namespace KVTstat {

class TAvailabilityImpl;
class TStorageLocationsImpl;
class TLinkedText;

struct TStorageLocation {
    TUnicode Name;
    TUnicode URI;
};

// Where the data are stored: element "StorageLocations" with one
// "StorageLoc" element per location.
class TStorageLocations {
public:
    explicit TStorageLocations(TStorageLocationsImpl* impl);
    ~TStorageLocations();
    TStorageLocations(const TStorageLocations&) = delete;
    TStorageLocations& operator=(const TStorageLocations&) = delete;

    void Add(const TStorageLocation& location);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TStorageLocationsImpl* MImpl;
};

// The availability of the data, element "Availability" in the access
// conditions: media, storage locations, originating archive, status, extent,
// completeness, number of files and notes.
class TAvailability {
public:
    explicit TAvailability(TAvailabilityImpl* impl);
    ~TAvailability();
    TAvailability(const TAvailability&) = delete;
    TAvailability& operator=(const TAvailability&) = delete;

    void SetMedia(const TUnicode& media);
    TStorageLocations& GetStorageLocations();
    void SetOriginatingArchive(const TLinkedText& text);
    void SetStatus(const TLinkedText& text);
    void SetExtent(const TLinkedText& text);
    void SetCompleteness(const TLinkedText& text);
    void SetFileCount(const TLinkedText& text);
    void SetNotes(const TLinkedText& text);
    bool HasContent() const;

private:
    friend struct TPartAccess;
    TAvailabilityImpl* MImpl;
};

} // namespace KVTstat
