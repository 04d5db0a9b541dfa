/*
 * Declares the implementation behind the holdings handle, owned by a citation. It keeps four
 * strings read from and written to a "Holdings" element, along with the source and built elements.
 * Every public setter goes through Set, so a change is reported only when the value actually
 * differs.
 */
#pragma once

#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/Holdings.h"

#include <string>

namespace KVTstat {

class TCitationImpl;

class THoldingsImpl {
public:
    explicit THoldingsImpl(TCitationImpl* owner);
    // Takes the element over on success.
    THoldingsImpl(TCitationImpl* owner, XML::TElement* element);
    ~THoldingsImpl();
    THoldingsImpl(const THoldingsImpl&) = delete;
    THoldingsImpl& operator=(const THoldingsImpl&) = delete;

    void SetText(const TUnicode& text) { Set(MText, text); }
    void SetLocation(const TUnicode& location) { Set(MLocation, location); }
    void SetCallNumber(const TUnicode& callNumber) { Set(MCallNumber, callNumber); }
    void SetURI(const TUnicode& uri) { Set(MURI, uri); }

    bool HasContent() const;
    XML::TElement* GetElement();
    void Changed();

private:
    [[noreturn]] static void InvalidOp(const std::string& message);
    void Initialize();
    void BuildElement();
    void Set(TUnicode& field, const TUnicode& value);

    TCitationImpl* MOwner = nullptr;
    TPartElements MElements;
    TUnicode MText;
    TUnicode MLocation;
    TUnicode MCallNumber;
    TUnicode MURI;
};

} // namespace KVTstat
