#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "templates/TemplatesError.h"

#include <memory>
#include <string>

namespace Templates {

// The description of one documentation field: its label, a help text, a
// reference text and two flags, kept under the field ID.
class TItemDesc {
public:
    // Refuses an empty ID.
    explicit TItemDesc(const std::string& ID);
    TItemDesc(const TItemDesc& other);
    TItemDesc& operator=(const TItemDesc& other);
    ~TItemDesc();

    std::string GetID() const;
    std::string GetLabel() const;
    TUnicode GetText() const;
    TUnicode GetDDINO() const;
    bool GetRecommended() const;
    bool GetDublinCore() const;

    void SetLabel(const TUnicode& label);
    void SetText(const TUnicode& text);
    void SetDDINO(const TUnicode& ddino);
    void SetRecommended(bool recommended);
    void SetDublinCore(bool dublinCore);

private:
    struct TItemDescImpl;
    std::unique_ptr<TItemDescImpl> MImpl;
};

// The field-description catalogue: one description per field ID (IDs compare
// byte for byte, so letter case counts).
class TTemplateItemsDesc : public TCopyProtected {
public:
    TTemplateItemsDesc();
    ~TTemplateItemsDesc() override;

    // Stores a copy; refuses an ID that is already present.
    void Add(const TItemDesc& desc);
    int Count() const;
    bool Contains(const std::string& ID) const;
    // A copy of the description of the ID, which must be present.
    TItemDesc Get(const std::string& ID) const;

private:
    struct TTemplateItemsDescImpl;
    std::unique_ptr<TTemplateItemsDescImpl> MImpl;
};

} // namespace Templates
