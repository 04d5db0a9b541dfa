// The settings text against Qt's own settings class, over thousands of seeded
// texts, both ways: what one writes, the other reads the same.

#include "platform/settings/IniText.h"

#include "foundation/TempFolder.h"

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace Settings;

namespace {

constexpr int Seeds = 2000;

class TGenerator {
public:
    explicit TGenerator(unsigned seed) : MRandom(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(MRandom); }
    bool Chance(int percent) { return Below(100) < percent; }

    // A piece of text of every class: ASCII, Latin-1, wide and four-byte
    // UTF-8, controls, the characters the format treats apart, bytes that
    // are not UTF-8 and escapes.
    std::string Piece(bool inKey) {
        static const std::vector<std::string> plain = {"a", "Z", "7", "_", "-", ".", " ", "ü", "ø", "–", "日本語", "😀",
                                                        "\t", "@", "#", "%", "%41", "%U00FC", "%U65E5", "%zz", "!",
                                                        "/", "'", "?", "é"};
        static const std::vector<std::string> special = {"=", ";", ",", "\"", "\\\\", "\\n", "\\t", "\\x41", "\\x4g",
                                                         "\\0", "\\101", "\\\"", "\\a", "\\q", "\\x", "\\xd83d\\xde00"};
        static const std::vector<std::string> broken = {"\xe9", "\xc3", "\xff", "\xe2\x82", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                                        "\xc0\xaf", "\x80"};
        const int kind = Below(100);
        if (kind < 60)
            return plain[Below(static_cast<int>(plain.size()))];
        if (kind < 85 && !inKey)
            return special[Below(static_cast<int>(special.size()))];
        if (kind < 95)
            return broken[Below(static_cast<int>(broken.size()))];
        return std::string(1, static_cast<char>(1 + Below(31)));
    }

    std::string Word(bool inKey, int longest) {
        std::string word;
        const int length = 1 + Below(longest);
        for (int i = 0; i < length; ++i)
            word += Piece(inKey);
        return word;
    }

    // A key name that Qt's class keeps as it stands: no group left empty.
    std::string KeyName() {
        std::string name;
        const int groups = Chance(20) ? 2 : 1;
        for (int g = 0; g < groups; ++g) {
            std::string part;
            do
                part = Word(true, 4);
            while (part.find_first_not_of(" \t/") == std::string::npos || part.front() == ' ' || part.back() == ' ' ||
                   part.front() == '/' || part.back() == '/' || part.find("//") != std::string::npos ||
                   part.front() == '[' || static_cast<unsigned char>(part.front()) < 0x20 ||
                   static_cast<unsigned char>(part.back()) < 0x20);
            name += (g ? "\\" : "") + part;
        }
        return name;
    }

    std::string Value() {
        if (Chance(3))
            return std::string(10000 + Below(5000), 'v') + Word(false, 5);
        std::string value;
        if (Chance(10))
            value += "@";
        if (Chance(5))
            value += Chance(50) ? "@ByteArray(" : Chance(50) ? "@String(" : "@Invalid(";
        value += Chance(10) ? "" : Word(false, 12);
        if (Chance(15))
            value = "\"" + value + (Chance(80) ? "\"" : "");
        if (Chance(10))
            value += ", " + Word(false, 3);
        if (Chance(8))
            value += Chance(50) ? "\\\n" + Word(false, 3) : "\\\r\n" + Word(false, 3);
        if (Chance(8))
            value += " ; a comment";
        if (Chance(10))
            value += ")";
        return value;
    }

    std::string Eol() { return Chance(70) ? "\n" : Chance(60) ? "\r\n" : "\r"; }

    std::string Text() {
        std::string text = Chance(10) ? "\xEF\xBB\xBF" : "";
        const int lines = Below(30);
        for (int i = 0; i < lines; ++i) {
            const int kind = Below(100);
            if (kind < 12) {
                static const std::vector<std::string> names = {"General", "general", "%General", "%general", "Main Form",
                                                                "a\\b", "ü", "%U00FC", "x%41", "#sec"};
                text += "[" + (Chance(70) ? names[Below(static_cast<int>(names.size()))] : KeyName()) + "]";
                if (Chance(10))
                    text += " trailing";
            } else if (kind < 17) {
                text += Chance(50) ? ";" + Word(false, 6) : "# " + Word(true, 6);
            } else if (kind < 20) {
                text += Word(true, 5);
            } else if (kind < 23) {
                text += "";
            } else {
                text += KeyName() + (Chance(20) ? " = " : "=") + Value();
            }
            text += Eol();
        }
        if (Chance(20) && !text.empty())
            text.pop_back();
        return text;
    }

    QString QtText() {
        QString text;
        const int length = Below(20);
        for (int i = 0; i < length; ++i) {
            const int kind = Below(10);
            if (kind < 5)
                text += QChar(static_cast<char16_t>(0x20 + Below(0x5F)));
            else if (kind < 6)
                text += QChar(static_cast<char16_t>(Below(0x20)));
            else if (kind < 7)
                text += QChar(static_cast<char16_t>(0x80 + Below(0x180)));
            else if (kind < 8)
                text += QChar(static_cast<char16_t>(0x3000 + Below(0x5000)));
            else if (kind < 9)
                text += QString::fromUtf8("😀");
            else
                text += QLatin1String(Chance(50) ? "@" : Chance(50) ? " " : "\"");
        }
        return text;
    }

private:
    std::mt19937 MRandom;
};

// What Qt's class reads as the value, as this layer answers it: a text, a
// byte array as its bytes, none for a value of another type.
std::optional<std::string> QtValue(const QVariant& value) {
    if (value.typeId() == QMetaType::QString)
        return value.toString().toStdString();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().toStdString();
    return std::nullopt;
}

std::vector<std::string> SortedQtKeys(const QSettings& qt) {
    std::vector<std::string> keys;
    for (const QString& key : qt.allKeys())
        keys.push_back(key.toStdString());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Whether the text of the file and Qt's class read the same keys and values.
void ExpectSameAsQt(const std::string& file, const TIniText& ours, const std::string& trace) {
    std::vector<std::string> ourKeys = ours.Keys();
    std::sort(ourKeys.begin(), ourKeys.end());
    // On a loaded machine Qt's class was seen to answer, now and then, with
    // the keys of the file read just before: the bytes copied under a name
    // never used before tell that apart from a difference in reading.
    std::string source = file;
    if (QSettings first(QString::fromStdString(file), QSettings::IniFormat); SortedQtKeys(first) != ourKeys) {
        static int copies = 0;
        source = file + ".copy-" + std::to_string(++copies);
        std::filesystem::copy_file(file, source);
    }
    QSettings qt(QString::fromStdString(source), QSettings::IniFormat);
    ASSERT_EQ(ourKeys, SortedQtKeys(qt)) << trace;
    for (const std::string& key : ourKeys) {
        // Qt's class cannot ask for a key with an empty group in its path.
        if (key.empty() || key.front() == '/' || key.back() == '/' || key.find("//") != std::string::npos)
            continue;
        const QVariant value = qt.value(QString::fromStdString(key));
        const QString text = value.toString();
        // Qt reads some "@..." texts as values of other types that this layer does not.
        if (value.typeId() == QMetaType::QString &&
            (text.startsWith("@Rect(") || text.startsWith("@Size(") || text.startsWith("@Point(")))
            continue;
        EXPECT_EQ(ours.Text(key), QtValue(value)) << trace << "\nkey " << key;
    }
}

std::string Shown(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\')
            out += c;
        else
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0').toStdString();
    }
    return out;
}

} // namespace

// Seeded settings texts of every kind are read as Qt's class reads them, and
// what this layer writes from them (with values of any bytes set) Qt's class
// and this layer read the same, again.
TEST(IniTextQtTest, WhatEitherReadsOrWritesTheOtherReadsTheSame) {
    TTempFolder folder;
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        TGenerator generate(seed);
        const std::string text = generate.Text();
        const std::string trace = "seed " + std::to_string(seed) + ": " + Shown(text);
        // A file of its own for each text: Qt's class keeps what it read of a
        // file and reads it again only when its size or time differ.
        const std::string name = "seeded-" + std::to_string(seed) + ".ini";
        const std::string file = folder.Path(name);
        folder.Write(name, text);
        std::string cause;
        std::optional<TIniText> ours = TIniText::Parse(text, cause);
        ASSERT_TRUE(ours) << trace << ": " << cause;
        ExpectSameAsQt(file, *ours, trace);
        if (HasFailure())
            return;

        // Values of any bytes, a NUL and very long ones among them, set and
        // written here; the same changes beside the text read give the same text.
        TIniText beside = TIniText::Over(std::make_shared<const TIniText>(*ours));
        if (const std::vector<std::string> keys = ours->Keys(); !keys.empty()) {
            const std::string removed = keys[static_cast<std::size_t>(generate.Below(static_cast<int>(keys.size())))];
            EXPECT_TRUE(ours->Remove(removed));
            EXPECT_TRUE(beside.Remove(removed));
            EXPECT_FALSE(beside.Contains(removed));
        }
        std::vector<std::pair<std::string, std::string>> set;
        for (int i = generate.Below(5); i > 0; --i) {
            std::string key = generate.Chance(50) ? "Group/" : "";
            key += std::to_string(i) + "k" + (generate.Chance(30) ? "ü#" : "");
            std::string value = generate.Word(false, 10);
            if (generate.Chance(10))
                value += std::string(1, '\0') + "7";
            if (generate.Chance(3))
                value += std::string(20000, 'w');
            ours->SetText(key, value);
            beside.SetText(key, value);
            set.emplace_back(key, value);
        }
        EXPECT_EQ(beside.Format(), ours->Format()) << trace;
        EXPECT_TRUE(beside == *ours) << trace;
        EXPECT_EQ(beside.ChildKeys("Group"), ours->ChildKeys("Group")) << trace;
        EXPECT_EQ(beside.ChildKeys(""), ours->ChildKeys("")) << trace;
        EXPECT_EQ(beside.HasKeysUnder("Group"), ours->HasKeysUnder("Group")) << trace;
        for (const auto& [key, value] : set)
            EXPECT_EQ(beside.Text(key), value) << trace;
        const std::string written = ours->Format();
        const std::string writtenName = "seeded-" + std::to_string(seed) + "-written.ini";
        folder.Write(writtenName, written);
        const std::string writtenTrace = trace + "\nwritten: " + Shown(written);
        std::optional<TIniText> again = TIniText::Parse(written, cause);
        ASSERT_TRUE(again) << writtenTrace;
        for (const auto& [key, value] : set)
            EXPECT_EQ(again->Text(key), value) << writtenTrace;
        std::vector<std::string> keysAgain = again->Keys(), keysBefore = ours->Keys();
        std::sort(keysAgain.begin(), keysAgain.end());
        std::sort(keysBefore.begin(), keysBefore.end());
        EXPECT_EQ(keysAgain, keysBefore) << writtenTrace;
        for (const std::string& key : ours->Keys())
            EXPECT_EQ(again->Text(key), ours->Text(key)) << writtenTrace << "\nkey " << key;
        ExpectSameAsQt(folder.Path(writtenName), *again, writtenTrace);
        if (HasFailure())
            return;
    }
}

// What Qt's class writes (texts of any characters, byte arrays of any bytes,
// lists), this layer reads the same.
TEST(IniTextQtTest, WhatQtsClassWritesIsReadTheSame) {
    TTempFolder folder;
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        TGenerator generate(seed);
        // A file of its own for each seed, so that no cached read of Qt's class stands in.
        const std::string file = folder.Path("qt-" + std::to_string(seed) + ".ini");
        {
            QSettings qt(QString::fromStdString(file), QSettings::IniFormat);
            for (int i = generate.Below(8); i > 0; --i) {
                QString key = (generate.Chance(40) ? generate.QtText().remove('/').remove('\\') + "x/" : QString()) +
                              "k" + generate.QtText().remove('/').remove('\\');
                const int kind = generate.Below(10);
                if (kind < 6) {
                    qt.setValue(key, generate.QtText());
                } else if (kind < 8) {
                    QByteArray bytes;
                    for (int b = generate.Below(20); b > 0; --b)
                        bytes += static_cast<char>(generate.Below(256));
                    qt.setValue(key, bytes);
                } else {
                    qt.setValue(key, QStringList{generate.QtText(), generate.QtText()});
                }
            }
        }
        const std::string text = TTempFolder::Read(file);
        std::string cause;
        std::optional<TIniText> ours = TIniText::Parse(text, cause);
        ASSERT_TRUE(ours) << seed << ": " << cause;
        ExpectSameAsQt(file, *ours, "seed " + std::to_string(seed) + ": " + Shown(text));
        if (HasFailure())
            return;
    }
}
