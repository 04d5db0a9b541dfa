#pragma once

// Root of every class with identity: it cannot be copied or assigned.
class TCopyProtected {
public:
    TCopyProtected() = default;
    virtual ~TCopyProtected() = default;
    TCopyProtected(const TCopyProtected&) = delete;
    TCopyProtected& operator=(const TCopyProtected&) = delete;
};
