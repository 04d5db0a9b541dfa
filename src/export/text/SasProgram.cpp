#include "export/text/SasProgram.h"

#include "export/ControlCharacters.h"
#include "export/Export.h"
#include "export/MissingAsRead.h"
#include "export/NamedTexts.h"
#include "export/OutputFile.h"
#include "export/ValueLabels.h"
#include "export/spss/SpssMissingValues.h"
#include "export/text/NumberText.h"
#include "export/text/SpssCommandFile.h"
#include "foundation/StopRequest.h"
#include "foundation/Unicode.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace KVTstatExport {

namespace {

std::string Quoted(const std::string& text) { return "'" + QuoteApostrophes(text) + "'"; }

std::string Label(const KVTstat::TCategory& category) { return category.GetLabel().GetValue(); }

const sasMissRecode* FindRecode(const SMRCont& recodes, double value) {
    for (const sasMissRecode& recode : recodes)
        if (recode.Value == value)
            return &recode;
    return nullptr;
}

std::string FormatName(std::uint32_t number) { return "V" + std::to_string(number) + "_F"; }

// A text as SAS compares it: left-aligned and padded with blanks, so without
// the blanks around it.
std::string_view Compared(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    return begin == std::string_view::npos ? std::string_view()
                                           : text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

// A value as SAS compares it once the data file holds it, control characters as blanks.
std::string_view ComparedKey(const std::string& text, std::string& scratch) {
    return Compared(WithoutControls(text, scratch));
}

// Every missing value that no recode has turned into its letter becomes "._",
// so that SAS counts as missing all that the reader counts, labelled or not:
// a range's values, and a single value that only a range of one value gave.
// A recoded value is a special missing value already, which no comparison
// with a number takes again. SAS has no missing values of its own for texts:
// a string missing value becomes the blank, the missing value of a character
// variable, as it is empty in the Stata files. SAS reads a text left-aligned
// and compares it padded with blanks, so a missing value is compared as it
// stands without the blanks around it (values and missing values alike with
// their control characters as blanks, as the data file and this program hold
// them), and the texts that it takes so beside the missing value itself are
// named in the export's warning, as are texts of blanks alone, which SAS reads
// as the blank: here where the variable's values are read for its missing
// values, else once the data pass has met them.
std::string MissingStatements(EXPORT& exporter, std::uint32_t number, const VarDesc& desc, const SMRCont& recodes) {
    std::string out;
    if (desc.Kind != VarDesc::NUMERIC) {
        std::vector<std::string> keys;
        std::string scratch;
        for (const KVTstat::TStringMissing& missing : desc.Missing.Strings) {
            keys.emplace_back(ComparedKey(missing.Value, scratch));
            out += "  IF  " + desc.Name + " = " + Quoted(keys.back()) + "  THEN  " + desc.Name + " = ' ' ;\n";
        }
        if (!keys.empty())
            exporter.NoteMissingTakenIn("SAS program", number,
                                        NamedTexts(exporter.ValidTextsTakenAsMissing(number, keys, ComparedKey, true)));
        return out;
    }
    const std::string& name = desc.Name;
    for (const TMissingPiece& piece : MissingPieces(desc.Missing.Values)) {
        const std::string low = NumberText(piece.Low), high = NumberText(piece.High);
        std::string condition;
        if (piece.IsPoint()) {
            if (FindRecode(recodes, piece.Low))
                continue;
            condition = name + " = " + low;
        } else if (piece.Low == -HUGE_VAL) {
            condition = piece.High == HUGE_VAL ? name + " > .Z" : ".Z < " + name + " <= " + high;
        } else {
            condition = piece.High == HUGE_VAL ? name + " >= " + low : low + " <= " + name + " <= " + high;
        }
        out += "  IF  " + condition + "  THEN  " + name + " = ._ ;\n";
    }
    return out;
}

} // namespace

SMRCont SasMissingRecodes(const VarDesc& constDesc) {
    SMRCont recodes;
    if (constDesc.Kind != VarDesc::NUMERIC)
        return recodes;
    KVTstat::TCategories categories = constDesc.GetCategories();
    const auto& missing = constDesc.Missing.Values;
    char letter = 'A';
    for (const KVTstat::TMissing& definition : missing) {
        if (definition.Kind != KVTstat::DISCRETE)
            continue;
        const std::string label = NumericLabelOf(categories, definition.Value);
        recodes.push_back({definition.Value, letter++, label});
    }
    if (categories.Count() == 0)
        return recodes;
    letter = 'D';
    // A value that nested or overlapping ranges, or a single value, gave a
    // letter keeps it: one letter a value, and none spent twice.
    auto addWhere = [&](auto inRange) {
        for (int i = 0; i < categories.Count() && letter <= 'Z'; ++i) {
            const KVTstat::TCategory& category = categories.Get(i);
            const double value = category.GetNumericValue();
            if (inRange(value) && !FindRecode(recodes, value))
                recodes.push_back({value, letter++, Label(category)});
        }
    };
    for (const KVTstat::TMissing& definition : missing)
        if (definition.Kind == KVTstat::LESS_EQUAL)
            addWhere([&](double value) { return value <= definition.Value; });
    for (std::size_t i = 0; i + 1 < missing.size(); ++i)
        if (missing[i].Kind == KVTstat::INTERVAL && missing[i + 1].Kind == KVTstat::INTERVAL) {
            const double low = missing[i].Value, high = missing[i + 1].Value;
            addWhere([&](double value) { return low <= value && value <= high; });
            ++i;
        }
    for (const KVTstat::TMissing& definition : missing)
        if (definition.Kind == KVTstat::GREATER_EQUAL)
            addWhere([&](double value) { return value >= definition.Value; });
    return recodes;
}

bool IsFillerName(const std::string& name) {
    if (name.size() < 6)
        return false;
    for (std::size_t i = 0; i < 6; ++i)
        if (std::toupper(static_cast<unsigned char>(name[i])) != "FILLER"[i])
            return false;
    const std::string rest = name.substr(6);
    if (rest.empty() || rest == "0")
        return true;
    return std::isdigit(static_cast<unsigned char>(rest[0])) && std::strtol(rest.c_str(), nullptr, 10) > 0;
}

int WriteSasProgram(EXPORT& exporter, const FileUtils::TFileName& programFile, const std::string& libraryDirectory,
                    std::uint32_t recordLength) {
    const std::string directory = libraryDirectory.empty() ? programFile.GetDirectory() : libraryDirectory;
    std::vector<std::uint32_t> reading; // the selected variables that are not fillers
    std::vector<SMRCont> recodes(exporter.DescCount() + 1);
    for (std::uint32_t n = 1; n <= exporter.DescCount(); ++n) {
        Shell::CheckStop();
        if (!exporter.IsVarSelected(static_cast<int>(n)) || IsFillerName(exporter.Desc(n).Name))
            continue;
        reading.push_back(n);
        recodes[n] = SasMissingRecodes(exporter.Desc(n));
    }

    // Written as it is put together: the program of a wide dataset runs to a
    // hundred megabytes.
    TOutputFile file;
    if (file.Open(programFile.GetFullName()) != 0)
        return exporter.OutputFailure(file);
    std::string& out = file.Buffer();
    // Each variable's lines: a request to stop ends the program there, and a
    // full buffer goes to the file.
    const auto step = [&] {
        Shell::CheckStop();
        file.Check();
    };
    out += "LIBNAME LIBRARY " + Quoted(directory) + ";\n";
    out += "LIBNAME OUT " + Quoted(directory) + ";\n";
    out += "PROC FORMAT LIBRARY=LIBRARY ;\n";
    std::vector<bool> formatted(exporter.DescCount() + 1); // per variable: it has a format of its labels
    for (std::uint32_t n : reading) {
        step();
        const VarDesc& desc = exporter.Desc(n);
        KVTstat::TCategories categories = desc.GetCategories();
        if (categories.Count() == 0)
            continue;
        const bool numeric = desc.Kind == VarDesc::NUMERIC;
        if (!numeric) {
            // Values as the data file holds them, control characters as
            // blanks. SAS compares texts without their trailing blanks: "a"
            // and "a " are one value. A category that the data file holds as
            // blanks would label every blank case, the empty text and every
            // missing value: it labels nothing, and a format without a label
            // is not written.
            std::vector<TStringLabel> blanked;
            const std::vector<TStringLabel> labels = StringValueLabels(
                categories, [](const std::string& value) { return WithoutControls(value); }, &blanked);
            exporter.NoteLabelsLeftOut("SAS program", n, blanked);
            if (labels.empty())
                continue;
            out += "  Value  $" + FormatName(n) + "\n";
            for (const TStringLabel& label : labels)
                out += "    " + Quoted(label.Value) + "=" + Quoted(label.Label) + "\n";
            out += "  ;\n";
            formatted[n] = true;
            continue;
        }
        out += "  Value  " + FormatName(n) + "\n";
        formatted[n] = true;
        for (int i = 0; i < categories.Count(); ++i) {
            const KVTstat::TCategory& category = categories.Get(i);
            std::string entry;
            if (!desc.IsMissingValue(category.GetNumericValue())) {
                entry = NumberText(category.GetNumericValue());
            } else if (const sasMissRecode* recode = FindRecode(recodes[n], category.GetNumericValue())) {
                entry = std::string(".") + recode->Letter;
            } else {
                continue;
            }
            out += "    " + entry + "=" + Quoted(Label(category)) + "\n";
        }
        out += "  ;\n";
    }
    out += "RUN;\n";

    const std::string baseName = programFile.GetName();
    const bool digitFirst = !baseName.empty() && std::isdigit(static_cast<unsigned char>(baseName[0]));
    out += "DATA  OUT." + std::string(digitFirst ? "Sas" : "") + baseName + ";\n";
    const std::string dataFile = directory + baseName + "." + exporter.TargetName().GetExtension();
    out += " INFILE " + Quoted(dataFile) + " LRECL = " + std::to_string(recordLength) + ";\n";
    out += " INPUT\n";
    std::size_t items = 0;
    for (std::uint32_t n : reading) {
        step();
        const VarDesc& desc = exporter.Desc(n);
        out += "  " + desc.Name + " ";
        if (desc.Kind == VarDesc::DATE) {
            out += " YYMMDD" + std::to_string(desc.Width) + ".";
        } else {
            if (desc.Kind != VarDesc::NUMERIC)
                out += "$ ";
            out += std::to_string(desc.StartPos) + "-" + std::to_string(desc.StartPos + desc.Width - 1);
            if (desc.ImplicitDecimals)
                out += " ." + std::to_string(desc.Decimals);
        }
        if (++items % 10 == 0)
            out += "\n";
    }
    out += " ;\n\n";
    for (std::uint32_t n : reading) {
        step();
        const VarDesc& desc = exporter.Desc(n);
        if (formatted[n])
            out += "  FORMAT  " + desc.Name + " " + std::string(desc.Kind == VarDesc::NUMERIC ? "" : "$") +
                   FormatName(n) + ". ;\n";
    }
    out += "  LABEL\n";
    for (std::uint32_t n : reading) {
        step();
        out += "    " + exporter.Desc(n).Name + "=" + Quoted(exporter.Desc(n).Label) + "\n";
    }
    out += "  ;\n";
    for (std::uint32_t n : reading) {
        step();
        const std::string& name = exporter.Desc(n).Name;
        for (const sasMissRecode& recode : recodes[n])
            out += "  IF  " + name + " = " + NumberText(recode.Value) + "  THEN  " + name + " = ." + recode.Letter +
                   " ;\n";
        out += MissingStatements(exporter, n, exporter.Desc(n), recodes[n]);
    }
    out += "  ;\nRUN;\n";

    return file.Close() == 0 ? 0 : exporter.OutputFailure(file);
}

TSasText SasReadsAs(const char* text, std::size_t length) {
    static const std::string Blanks(256, ' ');
    const auto blankOrControl = [](char c) { return c == ' ' || IsControlCharacter(static_cast<unsigned char>(c)); };
    // Every value of a string column passes here: most end at the first byte
    // or the last, texts of blanks are compared a block at a time, and only a
    // text with a control character is looked at byte by byte.
    if (length == 0 || !blankOrControl(text[0]) || !blankOrControl(text[length - 1]))
        return TSasText::Value;
    for (std::size_t done = 0; done < length; done += Blanks.size())
        if (std::memcmp(text + done, Blanks.data(), std::min(Blanks.size(), length - done)) != 0)
            return std::all_of(text + done, text + length, blankOrControl) ? TSasText::BlanksAndControls
                                                                           : TSasText::Value;
    return TSasText::Blanks;
}

void NoteSasBlankTexts(EXPORT& exporter) {
    for (std::uint32_t n = 1; n <= exporter.DescCount(); ++n) {
        Shell::CheckStop();
        const VarDesc& desc = exporter.Desc(n);
        if (!exporter.IsVarSelected(static_cast<int>(n)) || desc.Kind == VarDesc::NUMERIC ||
            desc.Kind == VarDesc::DATE || !desc.Missing.Strings.empty() || IsFillerName(desc.Name))
            continue;
        exporter.NoteMissingTakenIn("SAS program", n,
                                    NamedTexts(exporter.ValidTextsTakenAsMissing(n, {}, ComparedKey, true)));
    }
}

} // namespace KVTstatExport
