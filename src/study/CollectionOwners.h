#pragma once

// How the variable groups and the external resources reach the study that
// owns them, without including its header. The study implements both.

#include <memory>

namespace XML {
class TElement;
}

namespace DravonoImpl {

class AVarGroupsOwner {
public:
    // Marks the variable groups and the study changed.
    virtual void VarGroupsChanged() = 0;

protected:
    ~AVarGroupsOwner() = default;
};

class AExternalResourcesOwner {
public:
    // Marks the external resources and the study changed.
    virtual void ExternalResourcesChanged() = 0;
    // The root element of a compressed XML block of the study file; the
    // caller owns it. A block that cannot be read raises EInvalidFile.
    virtual std::unique_ptr<XML::TElement> ReadXMLBlock(int ID) const = 0;

protected:
    ~AExternalResourcesOwner() = default;
};

} // namespace DravonoImpl
