#pragma once

#include "foundation/Unicode.h"

#include <memory>
#include <string>

namespace XML {
class TElement;
}

namespace KVTstat {

// The values of a category, read lazily from the Category element it was
// built from. The element stays untouched while the category is unchanged,
// so what this class does not know is written back.
class TCategoryImpl {
public:
    TCategoryImpl();
    // Takes over a Category element; checks its name and Value attribute only.
    explicit TCategoryImpl(std::unique_ptr<XML::TElement> element);
    TCategoryImpl(const TCategoryImpl&) = delete;
    TCategoryImpl& operator=(const TCategoryImpl&) = delete;
    ~TCategoryImpl();

    // Reads the element when that has not happened yet.
    void Read() {
        if (!MInitialized)
            Initialize();
    }
    // Copies the values of another category and drops the held element.
    void CopyFrom(TCategoryImpl& other);
    void SetValue(const std::string& value);
    // The Category element, built when none is held; the category keeps it.
    XML::TElement* GetElement();
    void DropElement();

    [[noreturn]] static void InvalidOp(const std::string& message);

    double MHasNumericValue = 0;
    double MNumericValue = 0;
    std::string MValue;
    TUnicode MLabel;
    TUnicode MText;
    std::string MParent;
    bool MFlag = false;

private:
    void Initialize();

    std::unique_ptr<XML::TElement> MElement;
    bool MInitialized = true;
};

} // namespace KVTstat
