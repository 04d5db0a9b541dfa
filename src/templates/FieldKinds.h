#pragma once

#include <string>

namespace Templates {

// What the templates reader needs to know of the study documentation fields:
// which field IDs exist and the kind code (0 to 27) of each. The field-accessor
// registry answers it; tests may answer it from a table.
class AFieldKinds {
public:
    virtual ~AFieldKinds() = default;

    // True when a field of exactly this ID exists (byte comparison).
    virtual bool Contains(const std::string& id) const = 0;
    // The kind code of the field; asked only for IDs that Contains accepts.
    virtual int GetKind(const std::string& id) const = 0;
};

} // namespace Templates
