/*
 * Declares the public handle of a data file's description. The implementation stays hidden behind
 * a forward-declared class held by a unique_ptr.
 */
#pragma once

#include "foundation/Unicode.h"
#include "study/docs/LinkedText.h"
#include "study/docs/Version.h"

#include <memory>

namespace DravonoImpl {
class TFileDescriptionImpl;
}

namespace Dravono {

// The description of one data file (element FileDesc), one per dataset.
// Made by its owner from an implementation; not copyable.
class TFileDescription {
public:
    // Takes ownership of impl.
    explicit TFileDescription(DravonoImpl::TFileDescriptionImpl* impl);
    ~TFileDescription();
    TFileDescription(const TFileDescription&) = delete;
    TFileDescription& operator=(const TFileDescription&) = delete;

    // This handle offers no setter for the file name.
    TUnicode GetFileName() const;
    TLinkedText GetFileContents() const;
    const TLinkedText& SetFileContents(const TLinkedText& value);
    TLinkedText GetProductionPlace() const;
    const TLinkedText& SetProductionPlace(const TLinkedText& value);
    TLinkedText GetProcessingChecks() const;
    const TLinkedText& SetProcessingChecks(const TLinkedText& value);
    TLinkedText GetProcessingStatus() const;
    const TLinkedText& SetProcessingStatus(const TLinkedText& value);
    TLinkedText GetMissingData() const;
    const TLinkedText& SetMissingData(const TLinkedText& value);
    const TVersion& GetVersion() const;
    TVersion& GetVersion();
    TLinkedText GetNotes() const;
    const TLinkedText& SetNotes(const TLinkedText& value);

    // Exposes the implementation without passing ownership. It lives exactly as long as the
    // handle.
    DravonoImpl::TFileDescriptionImpl* GetImpl() const { return MImpl.get(); }

private:
    // Deleted together with the handle, which is why copying is disabled.
    std::unique_ptr<DravonoImpl::TFileDescriptionImpl> MImpl;
};

} // namespace Dravono
