/*
 * Puts key paths into a normal form, one backslash after each segment, with empty segments and
 * padding dropped. TRegistryKey keeps its branch in that form and falls back to the default when
 * nothing is left.
 */
#include "platform/settings/RegistryKey.h"

namespace Settings {
namespace {

// Adds a finished segment, less its trailing blanks and control characters.
void AddSegment(std::string& result, std::string segment) {
    while (!segment.empty() && static_cast<unsigned char>(segment.back()) <= ' ')
        segment.pop_back();
    if (!segment.empty()) {
        result += segment;
        result += '\\';
    }
}

} // namespace

// Only spaces are skipped at a segment's start, while any byte up to a space is trimmed at its
// end: " Acme \\Tool" gives "Acme\Tool\".
std::string ValidateKey(const std::string& key) {
    std::string result;
    std::string segment;
    bool atSegmentStart = true;
    for (char c : key) {
        if (c == '\\') {
            AddSegment(result, segment);
            segment.clear();
            atSegmentStart = true;
        } else if (c == ' ' && atSegmentStart) {
            continue;
        } else {
            segment += c;
            atSegmentStart = false;
        }
    }
    AddSegment(result, segment);
    return result;
}

TRegistryKey::TRegistryKey() : MKey(DefaultKey) {}

TRegistryKey::TRegistryKey(const std::string& key) : MKey(DefaultKey) { SetKey(key); }

void TRegistryKey::SetKey(const std::string& key) {
    // The comparison happens before normalising, so only text already equal to the stored key
    // returns early.
    if (key == MKey)
        return;
    MKey = ValidateKey(key);
    if (MKey.empty())
        MKey = DefaultKey;
}

} // namespace Settings
