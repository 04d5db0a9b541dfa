#pragma once

// The field-description catalogue of resource descriptions: the standard
// label, five explanatory texts and three flags of every field, by field ID.

#include "foundation/CopyProtected.h"
#include "foundation/Unicode.h"
#include "templates/resdesc/ResDescTemplatesError.h"

#include <memory>
#include <string>

namespace ResDescTemplates {

// The text a page shows for a field that neither its item nor the catalogue labels.
inline constexpr const char* NoLabelText = "***Error: No Label Found***";

class TItemDesc {
public:
    // Refuses an empty ID.
    explicit TItemDesc(const std::string& ID);
    TItemDesc(const TItemDesc& other);
    TItemDesc& operator=(const TItemDesc& other);
    ~TItemDesc();

    void SetLabel(const TUnicode& value);
    void SetDefinition(const TUnicode& value);
    void SetPurpose(const TUnicode& value);
    void SetNotes(const TUnicode& value);
    void SetNotToBeConfusedWith(const TUnicode& value);
    void SetExamples(const TUnicode& value);
    void SetMandatory(bool value);
    void SetRecommended(bool value);
    void SetDublinCore(bool value);

    std::string GetID() const;
    TUnicode GetLabel() const;
    TUnicode GetDefinition() const;
    TUnicode GetPurpose() const;
    TUnicode GetNotes() const;
    TUnicode GetNotToBeConfusedWith() const;
    TUnicode GetExamples() const;
    bool GetMandatory() const;
    bool GetRecommended() const;
    bool GetDublinCore() const;

private:
    struct TItemDescImpl;
    std::unique_ptr<TItemDescImpl> MImpl;
};

// One description per field ID (IDs compare byte for byte).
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
    // The catalogue's label of the field, or NoLabelText when it has no entry.
    TUnicode LabelOf(const std::string& ID) const;

private:
    struct TTemplateItemsDescImpl;
    std::unique_ptr<TTemplateItemsDescImpl> MImpl;
};

} // namespace ResDescTemplates
