#pragma once

#include "foundation/Unicode.h"

#include <memory>
#include <string>

namespace KVTstat {

class TCategoryImpl;

// One value label: the value as text, its label, a longer text and the value
// of its parent category. A value: it has no owner and reports no change; a
// change counts once the category is stored back into its categories.
class TCategory {
public:
    // Takes over an implementation built from a Category element.
    explicit TCategory(TCategoryImpl* impl);
    // "Value can not be empty." for an empty text.
    explicit TCategory(const std::string& value);
    // "Value can not be SYSMISS." for the system-missing value.
    TCategory(double value, const TUnicode& label);
    TCategory(const TCategory& other);
    TCategory& operator=(const TCategory& other);
    ~TCategory();

    // "Label longer than 255 characters." beyond 255 UTF-16 units.
    void SetLabel(const TUnicode& label);
    void SetText(const TUnicode& text);
    void SetParent(const std::string& parent);
    void SetFlag(bool flag);

    std::string GetValue() const;
    bool IsNumeric() const;
    // "This is not a numeric category." when the value is not a number.
    double GetNumericValue() const;
    TUnicode GetLabel() const;
    TUnicode GetText() const;
    std::string GetParent() const;
    bool GetFlag() const;

    // Value, Label, Text and Parent; the mark takes no part.
    bool operator==(const TCategory& other) const;
    bool operator!=(const TCategory& other) const { return !(*this == other); }

    TCategoryImpl& GetImpl() const { return *MImpl; }

private:
    std::unique_ptr<TCategoryImpl> MImpl;
};

} // namespace KVTstat
