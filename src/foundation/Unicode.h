#pragma once

#include "foundation/Exceptions.h"
#include "foundation/StringValidatorDualWrapper.h"

#include <string>
#include <string_view>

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

// The program's one text encoding rule: inside, every text is UTF-8. The
// functions below are the conversions at its edges; unlike the ones above they
// keep every character (surrogate pairs, control characters) and never fail.

// True when Text is well-formed UTF-8 (no overlong forms, no surrogates, nothing beyond U+10FFFF).
bool IsValidUTF8(std::string_view text);
// Text as the study model holds it: well-formed UTF-8 without NUL. Every byte
// that starts no well-formed character, and every NUL, becomes U+FFFD, so that
// no output that stops at a NUL ends the text early.
std::string ValidUTF8(std::string text);
// UTF-16 as UTF-8, surrogate pairs joined; U+FFFD for a surrogate without its partner.
std::string UTF16ToUTF8(std::u16string_view text);
// Windows-1252 bytes as UTF-8, each byte one character (the five bytes the
// code page leaves undefined as U+0081 ..., as Windows maps them).
std::string Windows1252ToUTF8(std::string_view text);
// UTF-8 as Windows-1252: one '?' for every character the code page lacks and
// for every byte that starts no well-formed character.
std::string UTF8ToWindows1252(std::string_view text);

// The cuts. Each gives the bytes of a prefix of a UTF-8 Text that never ends
// inside a character; a byte that starts no well-formed character counts as one.

// The longest prefix of at most Limit bytes.
std::size_t UTF8PrefixLength(std::string_view text, std::size_t limit);
// The first Limit bytes of a UTF-8 text, never ending inside a character.
std::string CutUTF8(std::string_view text, std::size_t limit);
// The first Count characters: the bytes that a single-byte encoding turns
// into Count bytes, since it writes one byte (the character or "?") for each.
std::size_t UTF8CharactersLength(std::string_view text, std::size_t count);
// The longest prefix of at most Units UTF-16 units, a character beyond U+FFFF
// taking two: the measure of a text's length in characters.
std::size_t UTF16UnitsLength(std::string_view text, std::size_t units);
// The length of a UTF-8 text in UTF-16 units.
std::size_t UTF16Length(std::string_view text);
// The code point of the UTF-8 character at text[pos], moving pos past it;
// U+FFFD, one byte on, for a byte that starts no well-formed character.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
// Appends the UTF-8 bytes of one code point.
void AppendUTF8(std::string& out, char32_t code);
// UTF-8 as UTF-16 with surrogate pairs; U+FFFD for every byte that starts no well-formed character.
std::u16string UTF8ToUTF16(std::string_view text);

} // namespace Unicode

// The system's general text type: UTF-8, convertible to and from UTF-16.
using TUnicode = Wrappers::TStringValidatorDualWrapper<std::string, std::u16string, Unicode::TUnicodeUTF8Converter,
                                                       Unicode::TUTF8Validator>;
