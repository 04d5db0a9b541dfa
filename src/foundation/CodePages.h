#pragma once

#include <string>

// The single-byte code pages that stand for the Windows "ANSI" (Windows-1252)
// and "OEM" (CP437) code pages. Each table is built once, from iconv.
namespace Unicode {

// The UTF-16 unit of a Windows-1252 byte. The five bytes that iconv leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to U+0081 ... as Windows maps them.
// Returns false only when the byte has no mapping at all (iconv unavailable).
bool Windows1252ToUnit(unsigned char byte, char16_t& unit);

// The Windows-1252 byte of a UTF-16 unit; false when the code page lacks it,
// U+0080-U+009F included: no text is written with a byte the code page does not define.
bool UnitToWindows1252(char16_t unit, unsigned char& byte);

// The CP437 byte of a Windows-1252 byte; '?' where CP437 lacks the character.
unsigned char Windows1252ToCp437(unsigned char byte);

} // namespace Unicode
