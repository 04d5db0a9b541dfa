/*
 * Tests text storage and conversion. TUnicode keeps any bytes and compares them bytewise. One
 * family of converters (UTF8ToWide, WideToUTF8, AnsiToUTF8, UTF8ToAnsi, WideToAnsi) works on
 * single 16-bit units and puts "?" for what it cannot map. A second family (Windows1252ToUTF8,
 * UTF8ToWindows1252, ValidUTF8, UTF8ToUTF16, UTF16ToUTF8, plus the cut and length functions) joins
 * surrogate pairs and replaces bad input with replacement characters. The StringUtils helpers
 * AnsiToOem, Trim, TrimRight, ReplaceNewlines, StringsDiffer and ToUpper are tested here as well.
 * Bytes builds inputs from numbered bytes, so bytes above 0x7F can be written directly.
 */
#include "foundation/StringUtils.h"
#include "foundation/Unicode.h"

#include <gtest/gtest.h>

#include <clocale>
#include <map>

namespace {

// Each value becomes one char, so 0xFF turns into a single byte of that value.
std::string Bytes(std::initializer_list<unsigned> bytes) {
    std::string text;
    for (unsigned b : bytes)
        text += static_cast<char>(b);
    return text;
}

// TUnicode keeps bytes that do not validate exactly as given. It orders by unsigned bytes, so "B"
// sorts before "a" and a byte above 0x7F sorts after "z".
TEST(UnicodeText, AcceptsEveryByteSequenceAndComparesBytewise) {
    TUnicode stray(Bytes({0xFF}));
    EXPECT_EQ(stray.GetValue(), Bytes({0xFF}));
    EXPECT_EQ(Unicode::TUTF8Validator::Validate(Bytes({0xC3})), -1);
    EXPECT_TRUE(TUnicode().IsEmpty());
    // A null C string is read as an empty text.
    EXPECT_TRUE(TUnicode(static_cast<const char*>(nullptr)).IsEmpty());

    EXPECT_TRUE(TUnicode("B") < TUnicode("a"));
    EXPECT_TRUE(TUnicode("a") < TUnicode("ab"));
    EXPECT_TRUE(TUnicode("z") < TUnicode(Bytes({0xC3, 0xA9})));  // bytes compared as unsigned
    EXPECT_TRUE(TUnicode("ab") == TUnicode(std::string("ab")));
    EXPECT_FALSE(TUnicode("ab") == TUnicode("abc"));

    // AssignWide takes UTF-16 and stores UTF-8, and GetWide gives back the same units.
    TUnicode text;
    text.AssignWide(u"\u00e9\u20ac");
    EXPECT_EQ(text.GetValue(), Bytes({0xC3, 0xA9, 0xE2, 0x82, 0xAC}));
    EXPECT_EQ(text.GetWide(), u"\u00e9\u20ac");
}

// Raise throws EUnicodeError whose info names TUTF8Validator::GetErrorInfo as the function, not
// Raise.
TEST(UnicodeText, FailedValidationRecordNamesTheValidator) {
    try {
        Unicode::TUTF8Validator::Raise("x");
        FAIL();
    } catch (const Unicode::EUnicodeError& error) {
        EXPECT_STREQ(error.what(), "The UTF-8 encoded string contains illegal characters");
        EXPECT_EQ(error.GetExceptionInfo().GetFunction(), "TUTF8Validator::GetErrorInfo");
        EXPECT_EQ(error.GetExceptionInfo().GetExceptionName(), "Unicode::EUnicodeError");
    }
}

struct TUtf8Case {
    const char* Name;
    std::string Utf8;
    std::u16string Wide;
};

// UTF8ToWide reads at most three bytes per character. A lone or cut lead byte becomes one "?" and
// reading stops there. A four-byte lead becomes "?" and its following bytes pass on as units of
// their own. A byte that starts no sequence is copied as its value. A lead byte followed by plain
// letters still takes them into one unit.
TEST(UnicodeConversion, Utf8ToWide) {
    const TUtf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Abc 1", u"Abc 1"},
        {"two bytes", Bytes({0xC3, 0xA9}), u"\u00e9"},
        {"three bytes", Bytes({0xE2, 0x82, 0xAC}), u"\u20ac"},
        {"mixed", Bytes({'a', 0xC3, 0xA9, 'b', 0xE2, 0x82, 0xAC}), u"a\u00e9b\u20ac"},
        {"lone lead byte", Bytes({0xC3}), u"?"},
        {"truncated three bytes", Bytes({0xE2, 0x82}), u"?"},
        {"truncated stops reading", Bytes({'x', 0xE2, 0x82}), u"x?"},
        {"four bytes are not paired", Bytes({0xF0, 0x9F, 0x98, 0x80}), std::u16string{u'?', 0x9F, 0x98, 0x80}},
        {"stray continuation byte", Bytes({0x80, 'a'}), std::u16string{0x80, u'a'}},
        {"latin-1 byte on its own", Bytes({0xE9, 'a', 'b'}), std::u16string{static_cast<char16_t>(0x8822)}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::UTF8ToWide(c.Utf8), c.Wide) << c.Name;
}

// Each 16-bit unit is encoded on its own in one to three bytes, with the steps at 0x7F and 0x7FF.
// The halves of a surrogate pair are not joined, so each gets its own three bytes.
TEST(UnicodeConversion, WideToUtf8EncodesEachUnitByItself) {
    const TUtf8Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Abc", u"Abc"},
        {"boundaries", Bytes({0x7F, 0xC2, 0x80, 0xDF, 0xBF, 0xE0, 0xA0, 0x80, 0xEF, 0xBF, 0xBF}),
         std::u16string{0x7F, 0x80, 0x7FF, 0x800, 0xFFFF}},
        {"lone surrogate", Bytes({0xED, 0xA0, 0xBD}), std::u16string{0xD83D}},
        {"surrogate pair", Bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), u"\U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::WideToUTF8(c.Wide), c.Utf8) << c.Name;
}

struct TAnsiCase {
    const char* Name;
    std::string Ansi;
    std::string Utf8;
};

// AnsiToUTF8 reads Windows-1252. A byte the code page leaves undefined becomes the character of
// the same number. Control characters other than tab, line feed and carriage return are dropped,
// because XML 1.0 does not allow them.
TEST(UnicodeConversion, AnsiToUtf8KeepsOnlyXmlLegalCharacters) {
    const TAnsiCase cases[] = {
        {"empty", "", ""},
        {"ascii", "Hello", "Hello"},
        {"latin letters", Bytes({0xE9, 0xFC, 0xDF}), Bytes({0xC3, 0xA9, 0xC3, 0xBC, 0xC3, 0x9F})},
        {"euro and quotes", Bytes({0x80, 0x93, 0x94}),
         Bytes({0xE2, 0x82, 0xAC, 0xE2, 0x80, 0x9C, 0xE2, 0x80, 0x9D})},
        {"no-break space", Bytes({0xA0}), Bytes({0xC2, 0xA0})},
        {"undefined 0x81", Bytes({0x81}), Bytes({0xC2, 0x81})},
        {"undefined 0x8D", Bytes({0x8D}), Bytes({0xC2, 0x8D})},
        {"undefined 0x8F", Bytes({0x8F}), Bytes({0xC2, 0x8F})},
        {"undefined 0x90", Bytes({0x90}), Bytes({0xC2, 0x90})},
        {"undefined 0x9D", Bytes({'a', 0x9D, 'b'}), Bytes({'a', 0xC2, 0x9D, 'b'})},
        {"form feed and NUL dropped", std::string("a\fb\0c", 5), "abc"},
        {"tab, line feed, carriage return kept", "a\tb\nc\rd", "a\tb\nc\rd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::AnsiToUTF8(c.Ansi), c.Utf8) << c.Name;
}

// UTF8ToAnsi gives one "?" per character the code page lacks, including the undefined ones. It
// gives one "?" per byte of a four-byte sequence, which it does not decode. Unlike AnsiToUTF8, it
// keeps control characters.
TEST(UnicodeConversion, Utf8ToAnsiPutsQuestionMarksForMissingCharacters) {
    const TAnsiCase cases[] = {
        {"empty", "", ""},
        {"latin letters", Bytes({0xE9, 0xFC}), Bytes({0xC3, 0xA9, 0xC3, 0xBC})},
        {"euro", Bytes({0x80}), Bytes({0xE2, 0x82, 0xAC})},
        {"undefined byte never written", "??", Bytes({0xC2, 0x8D, 0xC2, 0x80})},
        {"cyrillic", "??", Bytes({0xD0, 0x96, 0xD0, 0xB8})},
        {"cjk", "?", Bytes({0xE4, 0xB8, 0xAD})},
        {"four-byte sequence", "????", Bytes({0xF0, 0x9F, 0x98, 0x80})},
        {"control characters survive", std::string("a\0\f", 3), std::string("a\0\f", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::UTF8ToAnsi(c.Utf8), c.Ansi) << c.Name;
}

// Unlike WideToUTF8, a surrogate pair in the right order counts as one character and gives one
// "?". Surrogates out of order give one "?" each.
TEST(UnicodeConversion, WideToAnsiWritesOneQuestionMarkPerSurrogatePair) {
    EXPECT_EQ(Unicode::WideToAnsi(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(Unicode::WideToAnsi(std::u16string{u'a', 0xDC00, 0xD800}), "a??");
    EXPECT_EQ(Unicode::WideToAnsi(u"\u20ac\u0160"), Bytes({0x80, 0x8A}));
}

// The five bytes the round trips treat as having no character in Windows-1252.
bool IsUndefinedInWindows1252(unsigned byte) {
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

// Bytes from 0x20 up go to UTF-8 and back unchanged, except the five undefined ones, which come
// back as "?". Bytes below 0x20 are left out because AnsiToUTF8 drops some of them.
TEST(UnicodeConversion, EveryDefinedAnsiByteRoundTrips) {
    for (unsigned b = 0x20; b < 0x100; ++b) {
        std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Unicode::UTF8ToAnsi(Unicode::AnsiToUTF8(byte)), IsUndefinedInWindows1252(b) ? "?" : byte)
            << "byte " << b;
    }
}

// Characters that code page 437 has change to its byte, and characters it lacks become "?". An
// embedded NUL passes through unchanged.
TEST(StringUtils, AnsiToOem) {
    const std::map<std::string, std::string> cases = {
        {"", ""},
        {"Plain text 123", "Plain text 123"},
        {Bytes({0xE9, 0xFC, 0xC4, 0xA3, 0xA0}), Bytes({0x82, 0x81, 0x8E, 0x9C, 0xFF})},
        {Bytes({0x80, 0xC0, 0x81}), "???"},  // euro, A grave, undefined byte: not in CP437
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [ansi, oem] : cases)
        EXPECT_EQ(AnsiToOem(ansi), oem);
}

// Trim removes ASCII blanks and the no-break space, both as the single byte 0xA0 and as its
// two-byte form nbsp. A 0xA0 byte that ends a longer character, as in aGrave, is kept, so no
// character is cut.
TEST(StringUtils, TrimDropsBlanksButNotPartsOfCharacters) {
    const std::string nbsp = Bytes({0xC2, 0xA0});
    const std::string aGrave = Bytes({0xC3, 0xA0});
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim(" \t\r\na b\n "), "a b");
    EXPECT_EQ(TrimRight("ab " + Bytes({0xA0})), "ab");
    EXPECT_EQ(TrimRight("  ab  "), "  ab");
    EXPECT_EQ(TrimRight(" \t"), "");
    EXPECT_EQ(Trim(Bytes({0xA0}) + "x" + Bytes({0xA0})), "x");
    EXPECT_EQ(Trim(nbsp + "x" + nbsp + " "), "x");
    EXPECT_EQ(Trim(nbsp), "");
    EXPECT_EQ(TrimRight("voil" + aGrave), "voil" + aGrave);
    EXPECT_EQ(Trim(" voil" + aGrave + " "), "voil" + aGrave);
    EXPECT_EQ(TrimRight("x" + Bytes({0xE3, 0x80, 0xA0})), "x" + Bytes({0xE3, 0x80, 0xA0}));
}

// ReplaceNewlines turns a CRLF pair into one blank and a lone LF into another. StringsDiffer is
// case-sensitive. ToUpper changes only ASCII letters and leaves multibyte characters alone.
TEST(StringUtils, SmallFunctions) {
    EXPECT_EQ(ReplaceNewlines("a\r\nb"), "a b");
    EXPECT_EQ(ReplaceNewlines("\n\r\n"), "  ");
    EXPECT_FALSE(StringsDiffer("abc", "abc"));
    EXPECT_TRUE(StringsDiffer("a", "ab"));
    EXPECT_TRUE(StringsDiffer("ab", "aB"));
    EXPECT_FALSE(StringsDiffer("", ""));
    EXPECT_EQ(ToUpper("abc xyz 12"), "ABC XYZ 12");
    EXPECT_EQ(ToUpper(Bytes({'a', 0xC3, 0xA9})), Bytes({'A', 0xC3, 0xA9}));
}

} // namespace

namespace {

// Each character the code page has survives both directions unchanged. Every nonzero byte converts
// to valid UTF-8, and only the five undefined ones fail to come back.
TEST(TextEncodingRule, Windows1252AndUTF8RoundTripEveryCharacterTheCodePageHas) {
    const std::pair<std::string, std::string> cases[] = {
        {Bytes({'G', 'r', 0xF6, 0xDF, 'e'}), "Gr\xC3\xB6\xC3\x9F" "e"},
        {Bytes({0xF8, ' ', 0x96, ' ', 0x80}), "\xC3\xB8 \xE2\x80\x93 \xE2\x82\xAC"},
        {"", ""},
    };
    for (const auto& [stored, utf8] : cases) {
        EXPECT_EQ(Unicode::Windows1252ToUTF8(stored), utf8);
        EXPECT_EQ(Unicode::UTF8ToWindows1252(utf8), stored);
    }
    // The undefined bytes read as Windows maps them, and are never written back:
    // no reader of a Windows-1252 file meets a byte it cannot read.
    EXPECT_EQ(Unicode::Windows1252ToUTF8(Bytes({0x81, 0x9D, '\t', 0x01})), "\xC2\x81\xC2\x9D\t\x01");
    // Undefined and other C1 characters are written as "?", while tab and 0x01 pass through
    // unchanged.
    EXPECT_EQ(Unicode::UTF8ToWindows1252("\xC2\x81\xC2\x9D\t\x01\xC2\x80\xC2\x9F"), "??\t\x01??");
    for (unsigned b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_TRUE(Unicode::IsValidUTF8(Unicode::Windows1252ToUTF8(byte))) << b;
        EXPECT_EQ(Unicode::UTF8ToWindows1252(Unicode::Windows1252ToUTF8(byte)),
                  IsUndefinedInWindows1252(b) ? "?" : byte)
            << b;
    }
    // One "?" per character the code page lacks, also beyond the 16-bit range,
    // and per byte that is not UTF-8.
    EXPECT_EQ(Unicode::UTF8ToWindows1252("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x98\x80"), "??? ?");
    // A byte that is not UTF-8 and a cut sequence at the end each give one "?".
    EXPECT_EQ(Unicode::UTF8ToWindows1252(Bytes({'a', 0xFF, 0xC3})), "a??");
}

// ValidUTF8 leaves valid text unchanged and replaces each bad byte: an overlong pair gives two
// replacements, an encoded surrogate three, and a value past the top four. Its result must always
// pass IsValidUTF8.
TEST(TextEncodingRule, InvalidUTF8BecomesReplacementCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"G\xC3\xBC\xF0\x9F\x98\x80", "G\xC3\xBC\xF0\x9F\x98\x80"},  // valid: unchanged
        {Bytes({'a', 0xFF, 'b'}), "a\xEF\xBF\xBD" "b"},
        {Bytes({0xC3}), "\xEF\xBF\xBD"},                                      // cut sequence
        {Bytes({0xC0, 0xAF}), "\xEF\xBF\xBD\xEF\xBF\xBD"},                    // overlong
        {Bytes({0xED, 0xA0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {Bytes({0xF4, 0x90, 0x80, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // beyond U+10FFFF
        {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},  // a NUL would end the text in a C string
    };
    for (const auto& [text, valid] : cases) {
        EXPECT_EQ(Unicode::ValidUTF8(text), valid);
        EXPECT_TRUE(Unicode::IsValidUTF8(Unicode::ValidUTF8(text)));
    }
    // UTF8ToUTF16 turns a four-byte character into a surrogate pair and replaces the invalid byte
    // at the end.
    EXPECT_EQ(Unicode::UTF8ToUTF16("\xC3\xB8\xF0\x9F\x98\x80\xFF"), u"\u00f8\U0001F600\uFFFD");
    // UTF-16 (names in the study file) joins its pairs; a surrogate alone is no character.
    EXPECT_EQ(Unicode::UTF16ToUTF8(u"\u00f8\U0001F600"), "\xC3\xB8\xF0\x9F\x98\x80");
    // A high surrogate followed by a letter, and a low surrogate standing alone, each become one
    // replacement.
    EXPECT_EQ(Unicode::UTF16ToUTF8(std::u16string{u'a', 0xD83D, u'b', 0xDE00}), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// CutUTF8 keeps at most limit bytes and backs off to the end of the last whole character. Limits 2
// and 6 stop before a partly covered character, and a limit past the end keeps everything.
TEST(TextEncodingRule, CutsNeverSplitACharacter) {
    const std::string text = "a\xC3\xB8\xF0\x9F\x98\x80";  // 1 + 2 + 4 bytes
    const std::pair<std::size_t, std::string> cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xC3\xB8"}, {4, "a\xC3\xB8"}, {6, "a\xC3\xB8"}, {7, text}, {99, text}};
    for (const auto& [limit, cut] : cases)
        EXPECT_EQ(Unicode::CutUTF8(text, limit), cut) << limit;
}

// A cut in characters takes as many bytes as the single-byte conversion turns
// into that many: a stray byte counts as the one "?" it becomes.
TEST(TextEncodingRule, CharacterCutsMatchTheSingleByteConversion) {
    // UTF8CharactersLength gives the byte length of the first count characters. The stray byte
    // counts as one character, and a count past the end gives all 11 bytes.
    const std::string text = "a\xC3\xB8\xF0\x9F\x98\x80\xFF\xE6\x97\xA5"; // a ø 😀 stray 日
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 7}, {4, 8}, {5, 11}, {9, 11}};
    for (const auto& [count, bytes] : cases) {
        EXPECT_EQ(Unicode::UTF8CharactersLength(text, count), bytes) << count;
        // The same byte prefix run through UTF8ToWindows1252 must equal the first count characters
        // of the whole converted text.
        EXPECT_EQ(Unicode::UTF8ToWindows1252(text.substr(0, bytes)), Unicode::UTF8ToWindows1252(text).substr(0, count))
            << count;
    }
}

// A length in characters counts UTF-16 units: two for a character beyond
// U+FFFF, never one of them alone.
TEST(TextEncodingRule, UTF16CutsKeepPairsWhole) {
    // UTF16UnitsLength gives the bytes of the longest prefix that fits in the given units. At 3
    // units, taking the four-byte character would split its pair, so the cut stays after ø at 3
    // bytes. At 4 units it takes the whole character and reaches 7 bytes.
    const std::string text = "a\xC3\xB8\xF0\x9F\x98\x80" "b"; // a ø 😀 b: 1 + 1 + 2 + 1 units
    EXPECT_EQ(Unicode::UTF16Length(text), 5u);
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 7}, {5, 8}, {9, 8}};
    for (const auto& [units, bytes] : cases)
        EXPECT_EQ(Unicode::UTF16UnitsLength(text, units), bytes) << units;
}

} // namespace
