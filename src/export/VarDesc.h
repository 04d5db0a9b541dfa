#pragma once

#include "export/AutoRecode.h"
#include "export/OptionalCategories.h"
#include "export/VarMissInfo.h"
#include "kvtstat/Module.h"
#include "kvtstat/variables/Categories.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace KVTstatExport {

// The conversion description of one variable: what every writer reads in
// place of the KVTstat variable. All texts are UTF-8.
//
// Kind: 0 undefined, 1 numeric, 2 short string (width at most 20), 3 long
// string, 4 date. Min and Max hold the system-missing value when unknown.
// Decimals is always a real count (0..16): a variable whose decimals were never
// set gets the count that its values need when the export builds the
// description.
class VarDesc {
public:
    enum TKind : std::uint32_t { UNDEFINED = 0, NUMERIC = 1, SHORT_STRING = 2, LONG_STRING = 3, DATE = 4 };
    // The widest short string.
    static constexpr std::uint32_t ShortStringWidth = 20;
    // The widest string that SPSS files give value labels, by its declared width.
    static constexpr std::uint32_t LabelledStringWidth = 8;

    // A fixed string declared at most LabelledStringWidth characters wide.
    bool IsLabelledString() const { return DeclaredWidth > 0 && DeclaredWidth <= LabelledStringWidth; }

    VarDesc() = default;
    VarDesc(const std::string& name, const std::string& label);

    // Back to the state of a new description.
    void Clear() {
        *this = VarDesc();
        WriterHandle.Value = 0;
    }

    // Stores the name without leading and trailing blanks.
    void SetName(const std::string& name);
    const std::string& GetName() const { return Name; }
    // Stores the label unchanged; always 0.
    int SetLabel(const std::string& label);
    const std::string& GetLabel() const { return Label; }
    // A short string wider than 20 becomes a long string.
    void SetWidth(std::uint32_t width);
    // The type letter ('N' numeric, 'A' string, 'D' date) and the variable's carried code.
    void SetTypeLetter(char letter, std::uint8_t code) {
        TypeLetter = letter;
        CarriedCode = code;
    }
    void SetMeasure(std::uint8_t measure) { Measure = measure; }
    // One stored long-string value of Length bytes: its length byte and its bytes.
    void AddLongStringLength(std::uint8_t length) { TextSize += length + 1; }

    // Appends the definition unless its kind is NONE.
    void AddMissing(const KVTstat::TMissing& missing);
    void AddStringMissing(const std::string& text);
    void AddCategory(const KVTstat::TCategory& category) { Categories.Add(category); }
    KVTstat::TCategories GetCategories() const { return Categories.All(); }

    // True for the system-missing value, NaN, an infinite value and every value
    // that the definitions cover. An INTERVAL entry without an upper bound is ignored.
    bool IsMissingValue(double value) const;
    // True when a discrete string missing value equals the text byte for byte.
    bool IsMissingString(const std::string& text) const;

    // Adds the trimmed text to the recode table, and notes with NoteBlankText a
    // text that trimming empties; 1 once the table holds more than 1,000,000
    // texts, else 0.
    int AddRecodeValue(const std::string& text);
    // Keeps Text in BlankTexts unless it is there already: a writer's pass over
    // the values notes the texts of blanks alone (or of blanks and control
    // characters, which its file holds as blanks or trims) that its file
    // counts as missing, so that no second pass looks for them.
    void NoteBlankText(std::string_view text);
    // The same for a text of Count blanks (' '), as cheap as a comparison
    // when it is the text noted last.
    void NoteBlanks(std::size_t count) {
        if (count != LastBlanks)
            NoteNewBlanks(count);
    }
    // The code of the trimmed text: system-missing for an empty text or a text
    // without a code, 0 for every text while the table is empty.
    double RecodeValue(const std::string& text);
    // Adds the codes of the string missing values to RecodedMissing.
    void RecodeMissingStrings();
    // Widens Width to hold the recode codes and the recoded missing values.
    void AdjustWidthForRecode();
    // Sets MissingCode, the code that stands for system-missing in targets that
    // have none. A numeric code lies above the maximum, never on a value.
    void ComputeMissingCode();
    // Widens Min and Max to the numeric category values; true when one of them
    // has a fractional part.
    bool WidenRangeByLabels();
    // The value type of the older KVTstat system file: 1, 2 or 4-byte integer
    // (1, 2, 3), double (8), short string (129), long string (130), date (3).
    // Throws ExcInfo 1 for an undefined kind.
    std::uint8_t StorageType();

    // A writer's own handle of the variable. Copies of a description start without one.
    struct THandle {
        THandle() = default;
        THandle(const THandle&) {}
        THandle& operator=(const THandle&) { return *this; }
        std::uint64_t Value = 0;
    };

    std::string Name;
    std::string Label;
    std::uint32_t Record = 0;   // record of a multi-record fixed layout; 0 = not set
    std::uint32_t StartPos = 0; // first column of a fixed layout; 0 = not set
    std::uint32_t Width = 0;
    // The characters a fixed string is declared to hold, whatever Width its
    // values need in a format; 0 for the other kinds.
    std::uint32_t DeclaredWidth = 0;
    std::uint32_t Decimals = 0;
    VarMissInfo Missing;
    VarMissInfo RecodedMissing; // codes of the string missing values
    double Min = KVTstat::SysMissValue;
    double Max = KVTstat::SysMissValue;
    std::uint32_t Kind = UNDEFINED;
    char TypeLetter = 0;
    std::uint8_t CarriedCode = 0;
    std::uint8_t Measure = 0;
    std::uint8_t ValueColWidth = 0;
    std::uint8_t LabelColWidth = 0;
    std::int32_t TextSize = 0;  // bytes of the long-string or date values as long texts
    std::int32_t CodeWidth = 0; // width of the recode codes alone; 0 = not recorded
    double MissingCode = KVTstat::SysMissValue;
    bool ImplicitDecimals = false;
    // Decimals were found from the values, the variable sets none: at most 16,
    // which do not print every value exactly (1e-300).
    bool DecimalsFromValues = false;
    bool Recoded = false;
    // The distinct texts of blanks (and control characters) alone that
    // NoteBlankText was given, in the order of their first case; few,
    // whatever the number of cases.
    std::vector<std::string> BlankTexts;
    std::set<std::string, std::less<>> BlankTextSet;
    std::size_t LastBlanks = 0; // the count NoteBlanks was given last, 0 for none
    AutoRecode Recode;
    TOptionalCategories Categories;
    std::vector<std::string> DocTexts;
    THandle WriterHandle;

private:
    void NoteNewBlanks(std::size_t count);
};

} // namespace KVTstatExport
