#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace DravonoImpl {
class TOtherMaterialImpl;
}

namespace Dravono {

// One material that belongs to a study without being part of its data
// (element OtherMaterial): a URI, a title, a description and notes. A value
// type; it changes only by assignment from another material.
class TOtherMaterial {
public:
    explicit TOtherMaterial(DravonoImpl::TOtherMaterialImpl* impl);
    TOtherMaterial();
    TOtherMaterial(const TOtherMaterial& other);
    TOtherMaterial& operator=(const TOtherMaterial& other);
    ~TOtherMaterial();

    TUnicode GetURI() const;
    TUnicode GetTitle() const;
    TUnicode GetDescription() const;
    TUnicode GetNotes() const;

    const DravonoImpl::TOtherMaterialImpl* GetImpl() const { return MImpl.get(); }
    DravonoImpl::TOtherMaterialImpl* GetImpl() { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TOtherMaterialImpl> MImpl;
};

} // namespace Dravono
