// Compiles the readable source of a field-description catalogue into the
// catalogue file that the reader loads from its own folder.
//
//   itemdesc-compile [--resource-description] SOURCE OUTPUT
//
// The source holds one entry per field ID:
//
//   [StudyDescription_Citation_TitleStatement_Title]
//   Label = Title
//   Text = Full authoritative title of the study.
//
// For the study documentation catalogue the optional lines are "DDINO = ...",
// "Recommended = TRUE|FALSE" and "DublinCore = TRUE|FALSE"; the output has the
// root "TemplateItemsDesc". With --resource-description the keys are
// "Definition", "Purpose", "Notes", "NotToBeConfusedWith", "Examples" and the
// flags "Mandatory", "Recommended", "DublinCore"; the output has the root
// "ResDescTemplateItemsDesc" with BackVersion "1.00". Lines starting with "#"
// and blank lines are ignored. The output holds one "Desc" element per entry,
// in source order, so the same source always gives the same bytes. Any fault
// of the source is reported with its line and leaves no output file behind.

#include "foundation/XmlWriter.h"

#include <cstdio>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct TEntry {
    std::string ID;
    int Line = 0;
    std::map<std::string, std::string> Fields;
};

struct ESourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What one catalogue format makes of the source's keys: attributes of the
// Desc element (after ID and Label), flags among them, and child elements.
struct TFormat {
    const char* Root;
    const char* Version; // null: no BackVersion attribute
    std::vector<std::string> Attributes;
    std::vector<std::string> Flags;
    std::vector<std::string> Children;
};

const TFormat DocumentationFormat{
    "TemplateItemsDesc", nullptr, {"DDINO", "Recommended", "DublinCore"}, {"Recommended", "DublinCore"}, {"Text"}};

const TFormat ResourceDescriptionFormat{"ResDescTemplateItemsDesc",
                                        "1.00",
                                        {"Mandatory", "Recommended", "DublinCore"},
                                        {"Mandatory", "Recommended", "DublinCore"},
                                        {"Definition", "Purpose", "Notes", "NotToBeConfusedWith", "Examples"}};

bool Among(const std::vector<std::string>& keys, const std::string& key) {
    for (const std::string& known : keys)
        if (key == known)
            return true;
    return false;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsKey(const TFormat& format, const std::string& key) {
    return key == "Label" || Among(format.Attributes, key) || Among(format.Children, key);
}

// The whole file; "e" opens it close-on-exec.
std::string ReadFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (!file)
        throw ESourceError(path + ": cannot be read");
    std::string content;
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw ESourceError(path + ": read error");
    return content;
}

std::vector<TEntry> ReadSource(const std::string& path, const TFormat& format) {
    std::istringstream in(ReadFile(path));
    std::vector<TEntry> entries;
    std::map<std::string, int> seen;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message) -> void {
        throw ESourceError(path + ":" + std::to_string(number) + ": " + message);
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string text = Trim(line);
        if (text.empty() || text[0] == '#')
            continue;
        if (text.front() == '[') {
            if (text.back() != ']')
                fail("an entry line must end with \"]\"");
            TEntry entry;
            entry.ID = Trim(text.substr(1, text.size() - 2));
            entry.Line = number;
            if (entry.ID.empty())
                fail("empty field ID");
            if (auto found = seen.find(entry.ID); found != seen.end())
                fail("field ID '" + entry.ID + "' already used on line " + std::to_string(found->second));
            seen.emplace(entry.ID, number);
            entries.push_back(entry);
            continue;
        }
        const auto equals = text.find('=');
        if (equals == std::string::npos)
            fail("expected \"[ID]\" or \"Key = Value\"");
        const std::string key = Trim(text.substr(0, equals));
        const std::string value = Trim(text.substr(equals + 1));
        if (entries.empty())
            fail("\"" + key + "\" before the first entry");
        if (!IsKey(format, key))
            fail("unknown key \"" + key + "\"");
        if (Among(format.Flags, key) && value != "TRUE" && value != "FALSE")
            fail(key + " must be TRUE or FALSE");
        TEntry& entry = entries.back();
        if (!entry.Fields.emplace(key, value).second)
            fail("\"" + key + "\" given twice for '" + entry.ID + "'");
    }
    for (const TEntry& entry : entries)
        if (entry.Fields.count("Label") == 0)
            throw ESourceError(path + ":" + std::to_string(entry.Line) + ": '" + entry.ID + "' has no Label");
    if (entries.empty())
        throw ESourceError(path + ": no entries");
    return entries;
}

// Writes the catalogue document; attributes in the order the reader's format
// lists them, the texts as child elements of the Desc element.
void WriteCatalogue(const std::vector<TEntry>& entries, const TFormat& format, const std::string& path) {
    auto* root = new XML::TElement(TName(format.Root));
    XML::TDocument document(root);
    if (format.Version)
        root->AddAttribute(TName("BackVersion"), TAttributeValue(format.Version));
    for (const TEntry& entry : entries) {
        XML::TElement* desc = root->AddElement(TName("Desc"));
        desc->AddAttribute(TName("ID"), TAttributeValue(entry.ID));
        desc->AddAttribute(TName("Label"), TAttributeValue(entry.Fields.at("Label")));
        for (const std::string& key : format.Attributes)
            if (auto found = entry.Fields.find(key); found != entry.Fields.end())
                desc->AddAttribute(TName(key), TAttributeValue(found->second));
        for (const std::string& key : format.Children)
            if (auto text = entry.Fields.find(key); text != entry.Fields.end() && !text->second.empty())
                desc->AddElement(TName(key), TUnicode(text->second));
    }
    std::ostringstream text;
    text << document;
    const std::string bytes = text.str();
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file)
        throw ESourceError(path + ": cannot be written");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written)
        throw ESourceError(path + ": cannot be written");
}

} // namespace

int main(int argc, char** argv) {
    const TFormat* format = &DocumentationFormat;
    if (argc == 4 && std::string(argv[1]) == "--resource-description") {
        format = &ResourceDescriptionFormat;
        ++argv;
        --argc;
    }
    if (argc != 3) {
        std::cerr << "usage: itemdesc-compile [--resource-description] SOURCE OUTPUT\n";
        return 2;
    }
    const std::string output = argv[2];
    const std::string temporary = output + ".part";
    try {
        const std::vector<TEntry> entries = ReadSource(argv[1], *format);
        WriteCatalogue(entries, *format, temporary);
        if (std::rename(temporary.c_str(), output.c_str()) != 0)
            throw ESourceError(output + ": cannot be written");
    } catch (const std::exception& e) {
        std::remove(temporary.c_str());
        std::cerr << "itemdesc-compile: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
