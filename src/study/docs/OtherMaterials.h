#pragma once

#include "study/docs/OtherMaterial.h"

#include <memory>

namespace DravonoImpl {
class TOtherMaterialsImpl;
}

namespace Dravono {

// A list of other materials (element OtherMaterials), owned by the study or
// by its other study materials. Made by its owner; not copyable.
class TOtherMaterials {
public:
    explicit TOtherMaterials(DravonoImpl::TOtherMaterialsImpl* impl);
    ~TOtherMaterials();
    TOtherMaterials(const TOtherMaterials&) = delete;
    TOtherMaterials& operator=(const TOtherMaterials&) = delete;

    int Count() const;
    // The material at the index (0 to Count()-1); assigning to it changes the list.
    const TOtherMaterial& Get(int index) const;
    TOtherMaterial& Get(int index);
    bool HasContent() const;

    DravonoImpl::TOtherMaterialsImpl* GetImpl() const { return MImpl.get(); }

private:
    std::unique_ptr<DravonoImpl::TOtherMaterialsImpl> MImpl;
};

} // namespace Dravono
