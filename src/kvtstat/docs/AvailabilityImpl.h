/*
 * Declares the storage-location list as an instance of the record-list template, along with the
 * availability impl. The impl holds the Media string, the storage-locations handle and one linked
 * text per TText, and it receives change notices through its Changed override of TLinkManager.
 */
#pragma once

#include "kvtstat/docs/Availability.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/LinkManager.h"

#include <array>
#include <memory>
#include <string>

namespace KVTstat {

class TAccessConditionsImpl;

class TStorageLocationsImpl
    : public TRecordListImpl<TStorageLocationsImpl, TAvailabilityImpl, TStorageLocation> {
public:
    using TRecordListImpl::TRecordListImpl;
    ~TStorageLocationsImpl() = default;
    using TStorageLocationInfo = TItem;

    static constexpr const char* ListName = "StorageLocations";
    static constexpr const char* ItemName = "StorageLoc";
    static constexpr XmlParts::TRecordField<TStorageLocation> Fields[] = {
        {"Name", &TStorageLocation::Name},
        {"URI", &TStorageLocation::URI},
    };
    static constexpr const char* NullElementMessage = "Element==NULL.";
    [[noreturn]] static void InvalidOp(const std::string& message);
};

class TAvailabilityImpl : public TLinkManager {
public:
    // The linked-text children, in the order of reading and writing.
    enum TText { OrigArchive, Status, Extent, Completeness, FileCount, Notes, TextCount };

    explicit TAvailabilityImpl(TAccessConditionsImpl* owner);
    // Takes the element over on success.
    TAvailabilityImpl(TAccessConditionsImpl* owner, XML::TElement* element);
    ~TAvailabilityImpl() override;
    TAvailabilityImpl(const TAvailabilityImpl&) = delete;
    TAvailabilityImpl& operator=(const TAvailabilityImpl&) = delete;

    void SetMedia(const TUnicode& media);
    TStorageLocations& GetStorageLocations() { return *MStorageLocations; }
    void SetText(TText field, const TLinkedText& text);

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed() override;

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();

    // Stays null until the reading constructor finishes, which keeps Changed from reaching the
    // owner during Initialize.
    TAccessConditionsImpl* MOwner = nullptr;
    TPartElements MElements;
    TUnicode MMedia;
    std::unique_ptr<TStorageLocations> MStorageLocations;
    // Indexed by TText; both constructors fill every slot, the reading one through the loop in
    // Initialize.
    std::array<std::unique_ptr<TLinkedText>, TextCount> MTexts;
};

} // namespace KVTstat
