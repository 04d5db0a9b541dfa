#pragma once

#include "foundation/Exceptions.h"
#include "foundation/StringValidatorDualWrapper.h"

#include <string>

// Text inside the system is UTF-8 in std::string; UTF-16 is std::u16string.
// "ANSI" is Windows-1252 and "OEM" is CP437 on this platform.
namespace Unicode {

DECLARE_EXCEPTION(EUnicodeError);

// Accepts every byte sequence: no text is ever refused.
class TUTF8Validator {
public:
    static int Validate(const std::string& text);
    static Exceptions::TExceptionInfo GetErrorInfo(const std::string& text);
    [[noreturn]] static void Raise(const std::string& text);
};

class TUnicodeUTF8Converter {
public:
    static std::u16string ToWide(const std::string& text);
    static std::string FromWide(const std::u16string& text);
};

// UTF-8 to UTF-16, one unit per lead byte; four-byte sequences are not paired
// into surrogates (the lead byte becomes '?', its continuation bytes units 0x80..0xBF).
std::u16string UTF8ToWide(const std::string& text);
// UTF-16 to UTF-8, each unit by itself (surrogates included).
std::string WideToUTF8(const std::u16string& text);
// Windows-1252 to UTF-16, keeping only XML-legal characters; "?" when a byte has no mapping.
std::u16string AnsiToWide(const std::string& text);
// UTF-16 to Windows-1252; '?' for every character the code page lacks.
std::string WideToAnsi(const std::u16string& text);
std::string AnsiToUTF8(const std::string& text);
std::string UTF8ToAnsi(const std::string& text);

} // namespace Unicode

// The system's general text type: UTF-8, convertible to and from UTF-16.
using TUnicode = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                       Unicode::TUTF8Validator>;
