#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace StudyDump {

// Writes JSON text with two spaces of indentation per level. Numbers are
// written in the "C" form whatever the locale, whole numbers with all their
// digits at any magnitude, others in the shortest form that reads back as
// the same double; texts that are not valid UTF-8 get U+FFFD for each bad
// byte.
class TJsonWriter {
public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(const std::string& name);
    void String(const std::string& text);
    void Number(double value);
    // A whole number given by its decimal digits, with a leading "-" when
    // negative: a figure beyond the range of a double.
    void WholeNumber(const std::string& digits);
    void Integer(std::int64_t value);
    void Bool(bool value);
    void Null();

    const std::string& Text() const { return MText; }
    // Hands the text written so far to the caller, so that a long text can
    // be written out piece by piece; writing goes on where it stopped.
    std::string TakeText() {
        std::string text;
        text.swap(MText);
        return text;
    }

private:
    void BeforeValue();
    void NewLine();

    std::string MText;
    std::vector<bool> MFirst;  // per open container: no member written yet
    bool MAfterKey = false;
};

std::string JsonQuoted(const std::string& text);

} // namespace StudyDump
