#pragma once

#include "foundation/StringValidatorDualWrapper.h"
#include "foundation/Unicode.h"

#include <string>

namespace XML {

// Validator policies of the XML text types. They accept every text: names are
// only as well-formed as their sources (the parser, the vocabularies' literals).
class TAcceptingValidator {
public:
    static int Validate(const std::string&) { return -1; }
    [[noreturn]] static void Raise(const std::string& text) { Unicode::TUTF8Validator::Raise(text); }
};

class TNameValidator : public TAcceptingValidator {};
class TAttributeValueValidator : public TAcceptingValidator {};
class TPITargetValidator : public TAcceptingValidator {};
class TPIDataValidator : public TAcceptingValidator {};

} // namespace XML

// Name of an element or attribute, prefix included ("rdf:Description" is one name).
using TName = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                    XML::TNameValidator>;
using TAttributeValue = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string,
                                                              Unicode::TUnicodeUTF8Converter,
                                                              XML::TAttributeValueValidator>;
using TPITarget = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                        XML::TPITargetValidator>;
using TPIData = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                      XML::TPIDataValidator>;

namespace XML {

// Exact comparisons: same length and same bytes; case counts, nothing is trimmed.
inline bool operator==(const TName& name, const char* text) { return name.GetValue() == (text ? text : ""); }
inline bool operator!=(const TName& name, const char* text) { return !(name == text); }
inline bool operator==(const TName& name, const std::string& text) { return name.GetValue() == text; }
inline bool operator==(const TAttributeValue& value, const char* text) {
    return value.GetValue() == (text ? text : "");
}
inline bool operator!=(const TAttributeValue& value, const char* text) { return !(value == text); }

} // namespace XML
