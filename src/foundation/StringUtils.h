#pragma once

#include <string>

// Small string functions used throughout the system. Each takes its input by
// const reference and returns a new string.

// Windows-1252 ("ANSI") to CP437 ("OEM"), byte for byte; '?' where CP437 lacks the character.
std::string AnsiToOem(const std::string& text);

// Each byte upper-cased in the user's default locale (the "C" locale when the
// environment names a locale this system does not have).
std::string ToUpper(const std::string& text);

// Only the ASCII letters upper-cased, whatever the locale: the key under
// which names that formats compare without regard to case are looked up.
std::string UpperAscii(std::string text);

// Drop leading and trailing blanks: tab, line feed, carriage return, space and
// the no-break space (the byte 0xA0 on its own, or its UTF-8 form C2 A0). A byte
// 0xA0 that ends another UTF-8 character is part of that character and is kept.
std::string Trim(const std::string& text);
std::string TrimRight(const std::string& text);

// Each line feed becomes a space, each carriage return is dropped.
std::string ReplaceNewlines(const std::string& text);

// True when the lengths differ or any byte differs.
bool StringsDiffer(const std::string& a, const std::string& b);
