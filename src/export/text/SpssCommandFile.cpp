#include "export/text/SpssCommandFile.h"

#include "export/ControlCharacters.h"
#include "export/Export.h"
#include "export/NamedTexts.h"
#include "export/OutputFile.h"
#include "export/ValueLabels.h"
#include "export/spss/SpssMissingValues.h"
#include "export/spss/SpssNames.h"
#include "export/text/NumberText.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"

#include <algorithm>
#include <vector>

namespace KVTstatExport {

namespace {

// SPSS keeps at most 8 bytes of a string missing value, and 255 of a value
// label, which its readers would otherwise cut wherever the bytes end.
constexpr std::size_t StringMissingBytes = 8;
constexpr std::size_t ValueLabelBytes = 255;

std::string Quoted(const std::string& text) { return "'" + QuoteApostrophes(text) + "'"; }

std::string DataList(EXPORT& exporter, const std::string& dataFile, int records) {
    // The data file, like this file, is UTF-8; the subcommand tells the reader so.
    std::string out = "DATA LIST FILE=" + Quoted(dataFile) + " ENCODING='UTF-8' FIXED /\n";
    std::string line;
    int entries = 0;
    for (std::uint32_t n = 1; n <= exporter.DescCount(); ++n) {
        Shell::CheckStop();
        if (!exporter.IsVarSelected(static_cast<int>(n)))
            continue;
        exporter.SetCurrent(n);
        const VarDesc& desc = exporter.CurrentDesc();
        std::string columns = std::to_string(desc.StartPos);
        if (desc.Width > 1)
            columns += "-" + std::to_string(desc.StartPos + desc.Width - 1);
        if (desc.Kind != VarDesc::NUMERIC)
            columns += " (A)";
        else if (desc.ImplicitDecimals)
            columns += " (" + std::to_string(desc.Decimals) + ")";
        if (line.empty() && StartsSpssCommand(desc.Name)) {
            // The name ends the line before (out ends with its line break),
            // its columns begin this one.
            out.insert(out.size() - 1, "  " + desc.Name);
            line += "  " + columns;
        } else {
            line += "  " + desc.Name + " " + columns;
        }
        if (++entries % 10 == 0) {
            out += line + "\n";
            line.clear();
        }
    }
    for (int r = 1; r < records; ++r) {
        out += line + "/\n";
        line.clear();
    }
    return out + line + ".\n";
}

// An entry of a section: the variable's name and what follows it.
struct TEntry {
    std::string Name;
    std::string Rest;
};

// Writes a section: its keyword line, the entries (First before the first,
// Separator between them), the closing period; nothing without entries. A
// name that would start a command where it begins a line never does: the
// first stands on the keyword's line with the rest of its entry on the next,
// a later one follows a slash at the start of its line.
void WriteSection(TOutputFile& file, const char* keyword, const std::vector<TEntry>& entries, const char* first,
                  const char* separator) {
    if (entries.empty())
        return;
    file.Append(keyword);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Shell::CheckStop();
        const TEntry& entry = entries[i];
        if (!StartsSpssCommand(entry.Name)) {
            file.Append(i == 0 ? std::string("\n") + first : std::string(separator));
            file.Append(entry.Name);
            file.Append(entry.Rest);
        } else if (i == 0) {
            file.Append(' ');
            file.Append(entry.Name);
            // No line of blanks, which would end the command.
            const std::size_t text = entry.Rest.find_first_not_of(' ');
            if (text != std::string::npos) {
                if (entry.Rest[text] != '\n') {
                    file.Append('\n');
                    file.Append(first);
                }
                file.Append(entry.Rest.substr(text));
            }
        } else {
            file.Append("\n / ");
            file.Append(entry.Name);
            file.Append(entry.Rest);
        }
    }
    file.Append("\n.\n");
}

std::string MissingEntries(EXPORT& exporter, std::uint32_t number, const VarDesc& desc) {
    const TSpssMissingValues missing = ReduceMissingForSpss(desc.Missing, true);
    exporter.NoteMissingLeftOut("SPSS command file", desc.Name, missing.LeftOut);
    std::vector<std::string> items;
    if (desc.Kind == VarDesc::NUMERIC) {
        switch (missing.Range) {
        case TSpssMissingValues::CLOSED:
            // LO alone (the only range that ends there) is refused ("LO or
            // LOWEST must be part of a range"), and with it the whole
            // command; as the range LO THRU LO it is one value.
            items.push_back((missing.High == EXPORT::SpssLo ? std::string("LO") : NumberText(missing.Low)) + " THRU " +
                            NumberText(missing.High));
            break;
        case TSpssMissingValues::LOWEST_THRU: items.push_back("LO THRU " + NumberText(missing.High)); break;
        case TSpssMissingValues::THRU_HIGHEST: items.push_back(NumberText(missing.Low) + " THRU HI"); break;
        case TSpssMissingValues::LOWEST_THRU_HIGHEST: items.push_back("LO THRU HI"); break;
        case TSpssMissingValues::NO_RANGE: break;
        }
        for (double value : missing.Values)
            items.push_back(NumberText(value));
    } else {
        std::vector<std::string> keys;
        for (const std::string& text : missing.Strings) {
            const std::string held = Unicode::CutUTF8(text, std::min<std::size_t>(StringMissingBytes, desc.Width));
            items.push_back(Quoted(held));
            keys.push_back(WithoutTrailingBlanks(WithoutControls(held)));
        }
        // The data file holds every value whole, its control characters as
        // blanks, as this file its missing values; SPSS pads values and
        // missing values alike.
        const auto asWritten = [](const std::string& value, std::string& scratch) {
            const std::string_view text = WithoutControls(value, scratch);
            const std::size_t end = text.find_last_not_of(' ');
            return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
        };
        exporter.NoteMissingTakenIn("SPSS command file", number,
                                    NamedTexts(exporter.ValidTextsTakenAsMissing(number, keys, asWritten)));
    }
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i)
        out += (i == 0 ? "" : ", ") + items[i];
    return out;
}

} // namespace

std::string QuoteApostrophes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\'')
            out += "''";
        else
            out += IsControlCharacter(static_cast<unsigned char>(c)) ? ' ' : c;
    }
    return out;
}

int WriteSpssCommandFile(EXPORT& exporter, const std::string& commandFile, const std::string& dataFile, int records) {
    const std::string dataList = DataList(exporter, dataFile, records);

    std::vector<TEntry> formats, labels, valueLabels, missings;
    for (std::uint32_t n = 1; n <= exporter.DescCount(); ++n) {
        Shell::CheckStop();
        if (!exporter.IsVarSelected(static_cast<int>(n)))
            continue;
        exporter.SetCurrent(n);
        const VarDesc& desc = exporter.CurrentDesc();
        const bool numeric = desc.Kind == VarDesc::NUMERIC;
        if (numeric && desc.Decimals > 0) {
            // An output format needs room for the point and one digit before it.
            const std::uint32_t width = std::max(desc.Width, desc.Decimals + 2);
            formats.push_back({desc.Name, "  (F" + std::to_string(width) + "." + std::to_string(desc.Decimals) + ")"});
        }
        if (!desc.Label.empty())
            labels.push_back({desc.Name, " " + Quoted(desc.Label)});
        KVTstat::TCategories categories = desc.GetCategories();
        if (categories.Count() > 0) {
            TEntry entry{desc.Name, ""};
            const auto add = [&entry](const std::string& value, const std::string& label) {
                entry.Rest += "\n     " + value + "  " + Quoted(Unicode::CutUTF8(label, ValueLabelBytes));
            };
            if (numeric) {
                // A number as SPSS reads one, whatever its text in the study ("01", " 1").
                for (int i = 0; i < categories.Count(); ++i)
                    add(NumberText(categories.Get(i).GetNumericValue()), categories.Get(i).GetLabel().GetValue());
            } else {
                // Values as the data file holds them, in the variable's columns,
                // control characters as blanks. The columns hold every value
                // of the variable whole: a category value they would cut is no
                // case's value.
                const auto held = [&desc](const std::string& value) -> std::optional<std::string> {
                    const std::string text = WithoutTrailingBlanks(WithoutControls(value));
                    if (Unicode::CutUTF8(text, desc.Width) != text)
                        return std::nullopt;
                    return text;
                };
                std::vector<TStringLabel> blanked;
                for (const TStringLabel& label : StringValueLabels(categories, held, &blanked))
                    add(Quoted(label.Value), label.Label);
                exporter.NoteLabelsLeftOut("SPSS command file", n, blanked);
            }
            valueLabels.push_back(entry);
        }
        if (desc.Missing.Count() > 0) {
            const std::string entries = MissingEntries(exporter, n, desc);
            if (!entries.empty())
                missings.push_back({desc.Name, "  (" + entries + ")"});
        }
    }
    // Written as it is put together: the program of a wide dataset runs to a
    // hundred megabytes.
    TOutputFile file;
    int code = file.Open(commandFile);
    if (code == 0) {
        file.Append("TITLE 'KVTSTAT GENERATED SPSS COMMANDFILE'.\n");
        file.Append(dataList);
        WriteSection(file, "FORMATS", formats, "   ", "\n / ");
        WriteSection(file, "VAR LABELS", labels, "   ", "\n / ");
        WriteSection(file, "VALUE LABELS", valueLabels, "   ", "\n / ");
        WriteSection(file, "MISSING VALUES", missings, "  ", " /\n  ");
        file.Append("Execute.\n");
        code = file.Close();
    }
    return code == 0 ? 0 : exporter.OutputFailure(file);
}

} // namespace KVTstatExport
