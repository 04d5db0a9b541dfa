#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Settings {

// The parsed text of an INI settings file, in the layout Qt's settings class
// reads and writes: "[section]" lines, "key=value" lines, keys below the
// section with "\" between their groups, and names and values escaped as that
// class escapes them. Keys are addressed by their whole path, groups joined
// by "/" ("MainForm/MainForm at 1024x768/Left"; a key of the "[General]"
// section has no group). A value is kept as its file text, so that values of
// other types (lists, byte arrays) written by other programs stay as they
// were when the file is written again.
class TIniText {
public:
    // The settings of the bytes; none, with the cause, when they are no INI
    // text (a NUL byte, text that is not UTF-8, a line that is neither a
    // section, a setting nor a comment).
    static std::optional<TIniText> Parse(std::string_view bytes, std::string& cause);
    // The file text: the sections in the order they first appear, "[General]" first.
    std::string Format() const;

    bool Contains(const std::string& key) const;
    // The value as text; none when it is missing or of another type.
    std::optional<std::string> Text(const std::string& key) const;
    void SetText(const std::string& key, const std::string& value);
    // True when the key existed.
    bool Remove(const std::string& key);
    // The names of the keys right in the group ("" for the top).
    std::vector<std::string> ChildKeys(const std::string& group) const;
    // Whether the group or one below it holds a key ("" asks for any key).
    bool HasKeysUnder(const std::string& group) const;

    bool operator==(const TIniText& other) const { return MEntries == other.MEntries; }

private:
    // The whole key path and the value's file text, in the file's order.
    std::vector<std::pair<std::string, std::string>> MEntries;
};

// The file text of a text value, and back (none for a value of another type).
std::string EncodeText(const std::string& value);
std::optional<std::string> DecodeText(const std::string& raw);

} // namespace Settings
