/*
 * Parses a .kvf/.ind/.dkm set straight from its bytes, without the writer's classes. The
 * constructor reads all three files whole and takes the header fields from fixed offsets in the
 * .kvf. It then walks the .ind one 68-byte record at a time. Each record's offsets lead into the
 * .kvf for the variable's name, label, value labels and column, and into the .dkm for its
 * documentation. Every multi-byte number is little-endian and goes through Le, which throws rather
 * than read past a file's end, so a malformed set fails the test with an exception.
 */
#pragma once

// Reads a .kvf/.ind/.dkm system-file set back with code of its own, so that
// the tests check the layout and not the writer's classes.

#include "foundation/TempFolder.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

struct TKvfSet {
    struct TLabel {
        std::string Value; // the value bytes read by the column's type, as text
        std::string Text;
    };
    struct TVariable {
        // Column and LabelPosition are byte offsets into Data, and DocPosition into Doc, where 0
        // means no documentation.
        std::uint32_t Column = 0, LabelPosition = 0, DocPosition = 0;
        double Min = 0, Max = 0;
        // Kinds[i] is the kind code of the missing value in Missing[i]; all three slots are read
        // whatever their kind.
        std::uint8_t Kinds[3] = {};
        double Missing[3] = {};
        std::uint8_t Type = 0, Decimals = 0, Width = 0, NameLength = 0;
        std::string Name, Label, Documentation;
        std::vector<TLabel> Labels;
        std::vector<std::string> Values; // "." for the missing code
    };

    // The three files' whole contents, kept so that Block and the tests can read them after
    // construction.
    std::string Data, Index, Doc;
    std::uint16_t VarCount = 0;
    std::int32_t CaseCount = 0;
    std::uint16_t Version = 0;
    // Offsets read from the header: the case-text column in Data and the dataset's text block in
    // Doc.
    std::uint32_t CaseTextColumn = 0, DatasetText = 0;
    std::uint8_t RecordLength = 0;
    std::vector<std::uint32_t> CaseTexts;
    std::vector<TVariable> Variables;

    // Assembles size bytes from at, with the most significant byte last: bytes 80 25 give 0x2580,
    // which is 9600.
    static std::uint64_t Le(const std::string& bytes, std::size_t at, std::size_t size) {
        if (at + size > bytes.size())
            throw std::runtime_error("read past the end at " + std::to_string(at));
        std::uint64_t value = 0;
        for (std::size_t i = size; i-- > 0;)
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    }
    static double Double(const std::string& bytes, std::size_t at) {
        // The 8 bytes are read as an integer and their bits are copied into a double.
        const std::uint64_t bits = Le(bytes, at, 8);
        double value;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    // Byte widths of the type codes 1, 2, 3 and 8; any other code gives 0, and Value then throws.
    static std::uint32_t Size(std::uint8_t type) {
        return type == 1 ? 1 : type == 2 ? 2 : type == 3 ? 4 : type == 8 ? 8 : 0;
    }
    // A value of the type as text, "." for its missing code.
    static std::string Value(const std::string& bytes, std::size_t at, std::uint8_t type) {
        // Missing codes are compared on the raw bits before any sign conversion, so the signed
        // 16-bit code is tested as 0x7FFF, not as a negative number.
        const std::uint64_t raw = Le(bytes, at, Size(type));
        char text[64];
        switch (type) {
        case 1: return raw == 0xFF ? "." : std::to_string(raw);
        case 2: return raw == 0x7FFF ? "." : std::to_string(static_cast<std::int16_t>(raw));
        case 3: return raw == 0x7FFFFFFF ? "." : std::to_string(static_cast<std::int32_t>(raw));
        case 8:
            if (raw == 0x7FEFFFFFFFFFFFFFull)
                return ".";
            // %.15g drops trailing zeros: 1.25 stays 1.25, and 3.0 prints as 3.
            std::snprintf(text, sizeof text, "%.15g", Double(bytes, at));
            return text;
        default: throw std::runtime_error("unknown type " + std::to_string(type));
        }
    }
    // The lines of the documentation block at Position, or "" for 0.
    std::string Block(std::uint32_t position) const {
        if (position == 0)
            return "";
        // The four bytes after the block's first byte hold total, the text length plus its closing
        // zero. For Block(3), a total of 2 gives a one-byte text at byte 8 and the zero at byte 9.
        const auto total = static_cast<std::uint32_t>(Le(Doc, position + 1, 4));
        if (Doc.at(position + 4 + total) != '\0')
            throw std::runtime_error("a text block without its closing zero");
        return Doc.substr(position + 5, total - 1);
    }

    explicit TKvfSet(const std::string& base) {
        Data = TTempFolder::Read(base + ".kvf");
        Index = TTempFolder::Read(base + ".ind");
        Doc = TTempFolder::Read(base + ".dkm");
        // Fewer than 128 bytes, or no "KVTS" at byte 16, means no header, whatever the other two
        // files hold.
        if (Data.size() < 128 || Data.compare(16, 4, "KVTS") != 0)
            throw std::runtime_error("no system-file header");
        // Header fields sit at fixed offsets: the counts at 0 and 2, the version at 6, the two
        // positions at 10 and 20, and the record length at 25.
        VarCount = static_cast<std::uint16_t>(Le(Data, 0, 2));
        CaseCount = static_cast<std::int32_t>(Le(Data, 2, 4));
        Version = static_cast<std::uint16_t>(Le(Data, 6, 2));
        CaseTextColumn = static_cast<std::uint32_t>(Le(Data, 10, 4));
        DatasetText = static_cast<std::uint32_t>(Le(Data, 20, 4));
        RecordLength = static_cast<std::uint8_t>(Data[25]);
        // Each case has a four-byte entry in the case-text column.
        for (std::int32_t c = 0; c < CaseCount; ++c)
            CaseTexts.push_back(static_cast<std::uint32_t>(Le(Data, CaseTextColumn + 4 * c, 4)));
        for (std::uint32_t n = 0; n < VarCount; ++n) {
            // Index records are taken as 68 bytes each, the record length the header test expects.
            const std::size_t r = n * 68;
            TVariable v;
            v.Column = static_cast<std::uint32_t>(Le(Index, r, 4));
            v.LabelPosition = static_cast<std::uint32_t>(Le(Index, r + 4, 4));
            v.DocPosition = static_cast<std::uint32_t>(Le(Index, r + 8, 4));
            v.Min = Double(Index, r + 12);
            v.Max = Double(Index, r + 20);
            for (int i = 0; i < 3; ++i) {
                v.Missing[i] = Double(Index, r + 28 + 8 * i);
                v.Kinds[i] = static_cast<std::uint8_t>(Index[r + 52 + i]);
            }
            v.Type = static_cast<std::uint8_t>(Index[r + 55]);
            v.Decimals = static_cast<std::uint8_t>(Index[r + 56]);
            v.Width = static_cast<std::uint8_t>(Index[r + 57]);
            v.NameLength = static_cast<std::uint8_t>(Index[r + 61]);
            if (v.NameLength != 0) {
                // The name is a length-prefixed string ending where the label begins; NameLength
                // is how far back its length byte lies.
                const std::size_t at = v.LabelPosition - v.NameLength;
                v.Name = Data.substr(at + 1, static_cast<unsigned char>(Data.at(at)));
            }
            std::size_t at = v.LabelPosition;
            const auto labelLength = static_cast<unsigned char>(Data.at(at));
            v.Label = Data.substr(at + 1, labelLength);
            at += 1 + labelLength;
            // After the label comes a 4-byte count of value labels, each one a value of the
            // column's width followed by a length-prefixed text.
            const auto count = static_cast<std::uint32_t>(Le(Data, at, 4));
            at += 4;
            for (std::uint32_t l = 0; l < count; ++l) {
                TLabel label;
                label.Value = Value(Data, at, v.Type);
                at += Size(v.Type);
                const auto length = static_cast<unsigned char>(Data.at(at));
                label.Text = Data.substr(at + 1, length);
                at += 1 + length;
                v.Labels.push_back(label);
            }
            v.Documentation = Block(v.DocPosition);
            for (std::int32_t c = 0; c < CaseCount; ++c)
                v.Values.push_back(Value(Data, v.Column + std::size_t(Size(v.Type)) * c, v.Type));
            Variables.push_back(v);
        }
    }
};
