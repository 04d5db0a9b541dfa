#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Settings {

// The parsed text of an INI settings file, read exactly as Qt's settings
// class reads it: a byte order mark is skipped; lines end in LF, CR or both;
// a backslash before the line end goes on in the next line, and so does text
// in double quotes; ";" begins a comment; "[section]" lines, "key=value"
// lines (a key may begin with "#"), keys below the section with "\" between
// their groups; names and values escaped as that class escapes them; bytes
// that are not UTF-8 read as U+FFFD. Keys are addressed by their whole path,
// groups joined by "/" ("MainForm/MainForm at 1024x768/Left"; a key of the
// "[General]" section has no group). A value is kept as its file text, so
// that values of other types (lists, byte arrays) written by other programs
// stay as they were when the file is written again; lines that hold no key
// (comments, words) stay in their section too.
class TIniText {
public:
    // The settings of the bytes; none, with the cause, only for bytes that
    // hold a NUL (no settings file does: every writer escapes it).
    static std::optional<TIniText> Parse(std::string_view bytes, std::string& cause);
    // The file text: the sections in the order they first appear, "[General]"
    // first; it parses back to the same settings.
    std::string Format() const;

    bool Contains(const std::string& key) const;
    // The value as text (a byte array as its bytes); none when it is missing
    // or of another type.
    std::optional<std::string> Text(const std::string& key) const;
    // Text that is not UTF-8 (a file name of any bytes) is kept as a byte
    // array, which the file holds in ASCII and which reads back the same.
    void SetText(const std::string& key, const std::string& value);
    // True when the key existed.
    bool Remove(const std::string& key);
    // The names of the keys right in the group ("" for the top).
    std::vector<std::string> ChildKeys(const std::string& group) const;
    // Whether the group or one below it holds a key ("" asks for any key).
    bool HasKeysUnder(const std::string& group) const;
    // Every key path, in the file's order.
    std::vector<std::string> Keys() const;

    bool operator==(const TIniText& other) const;

    // A text that reads as Base and takes changes beside it, so that a few
    // changes to a large text cost no copy of it.
    static TIniText Over(std::shared_ptr<const TIniText> base);
    // The same text, whole, with nothing beside it.
    TIniText Flattened() const;

private:
    struct TItem {
        // A key: its whole path and the value's file text. Else a line that
        // holds no key: its section and the line as it stands.
        bool IsKey = true;
        std::string Name;
        std::string Raw;
        bool operator==(const TItem&) const = default;
    };
    std::vector<TItem> MItems;
    // Where each key stands in MItems.
    std::map<std::string, std::size_t, std::less<>> MIndex;

    // When set, this text is MBase with MChanges (a key's file text, or none
    // for a removal) and the keys MAdded that MBase does not hold, in order.
    std::shared_ptr<const TIniText> MBase;
    std::map<std::string, std::optional<std::string>, std::less<>> MChanges;
    std::vector<std::string> MAdded;

    void Reindex();
    void SetRaw(const std::string& key, std::string raw);
};

// The file text of a text value, and back (none for a value of another type).
std::string EncodeText(const std::string& value);
std::optional<std::string> DecodeText(const std::string& raw);

} // namespace Settings
