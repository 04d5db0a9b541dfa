/*
 * Builds one dataset of six cases whose variables carry boundary cases an export must pass
 * through. These include missing-value intervals with SysMissing at one end, unusual missing
 * slots, categories with a repeated or non-numeric value, extreme doubles, long multi-byte texts,
 * every byte value in a fixed string and whole numbers beyond 2^53. Numeric variables come from a
 * local helper and string variables are made directly. All of them draw IDs from one counter, so
 * they are numbered 1 to 11 in the order they are created.
 */
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace StudyWriter {

TStudy EdgeCaseStudy() {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = 6;
    std::uint32_t id = 0;
    // Pre-increments the shared counter so the first ID is 1, gives every numeric variable it
    // makes data type 10, and returns the reference that Add hands back so that callers set labels
    // and missing values on the stored variable.
    auto numeric = [&](const std::u16string& name, std::vector<double> values) -> TNumericVariable& {
        auto variable = std::make_shared<TNumericVariable>(++id, name);
        variable->DataType = 10;
        variable->SetValues(std::move(values));
        return dataset.Add(variable);
    };

    TNumericVariable& upTo = numeric(u"UpTo", {-5, 0, 1, 2, SysMissing, 3});
    upTo.Label = "Interval open below: up to 0";
    upTo.Decimals = 0;
    // The interval spans slots 0 and 1, with SysMissing as the lower end and 0 as the upper one:
    // the open-below interval of the label.
    upTo.Missing[0] = {MISSING_INTERVAL, SysMissing};
    upTo.Missing[1] = {MISSING_INTERVAL, 0};
    upTo.Missing[2] = {MISSING_DISCRETE, 3};

    TNumericVariable& from = numeric(u"From", {1, 89, 90, 95, 1000, SysMissing});
    from.Label = "Interval open above: from 90";
    from.Decimals = 0;
    // The mirror of UpTo: 90 as the lower end and SysMissing as the upper end.
    from.Missing[0] = {MISSING_INTERVAL, 90};
    from.Missing[1] = {MISSING_INTERVAL, SysMissing};

    TNumericVariable& gap = numeric(u"Gap", {0, 1, 2, 0, 1, 2});
    gap.Label = "Missing slots 0, none, 1: only 0 is missing";
    gap.Decimals = 0;
    gap.Missing[0] = {MISSING_DISCRETE, 0};
    gap.Missing[1] = {MISSING_NONE, SysMissing};
    gap.Missing[2] = {MISSING_DISCRETE, 1};

    TNumericVariable& sex = numeric(u"Sex", {1, 2, 1, 2, 1, SysMissing});
    sex.Label = "Two categories of the value 1";
    sex.Decimals = 0;
    sex.Categories = XmlBlock(R"(<Categories><Category Value="01" Label="Odd code"/>)"
                              R"(<Category Value="1" Label="Male"/><Category Value="2" Label="Female"/></Categories>)");

    TNumericVariable& kids = numeric(u"Kids", {0, 1, 5, 7, 1, 0});
    kids.Label = "A category that is no number";
    kids.Decimals = 0;
    kids.Categories = XmlBlock(R"(<Categories><Category Value="0" Label="None"/><Category Value="1" Label="One"/>)"
                               R"(<Category Value="5+" Label="Five or more"/></Categories>)");

    // Decimals not set: the export finds the ones the values need.
    numeric(u"Huge", {1e308, -1e308, 1e-300, 4.9406564584124654e-324, 1.0 / 3, 12345.5}).Label =
        "Huge and tiny doubles";

    auto text = std::make_shared<TDynamicStringVariable>(++id, u"LongText");
    text->Label = "Texts of up to 40,000 bytes";
    std::string longText;
    // Appends pieces until the text has at least 39,992 bytes; the resize then pads with 'x' or
    // cuts, so each long value is exactly 40,000 bytes wherever the last piece ended.
    for (int i = 0; longText.size() < 40000 - 8; ++i)
        longText += "Zeile " + std::to_string(i % 10) + " \xC3\xBC ";
    longText.resize(40000, 'x');
    text->SetValues({longText, "kurz", "", "\xC3\xA6\xC3\xB8\xC3\xA5 \xE6\x97\xA5\xE6\x9C\xAC", longText, "x"});
    dataset.Add(text);

    auto wide = std::make_shared<TFixedStringVariable>(++id, u"Wide", 20);
    wide->Label = "A string wider than 8 bytes with a missing value";
    wide->Missing[0] = {1, "XX"};
    wide->Missing[1] = {1, "n/a"};
    wide->SetValues({"Berlin", "XX", "n/a", "K\xC3\xB6ln", "", "Hamburg-Altona"});
    dataset.Add(wide);

    // An open answer without a declared width, longer than 255 bytes and as
    // long as the Windows-1252 types' fields in characters.
    auto answer = std::make_shared<TDynamicStringVariable>(++id, u"Answer");
    answer->Label = "Open answers of 600 bytes";
    std::string greeting;
    while (greeting.size() < 600 - 24)
        greeting += "Grüße aus Köln – € ";
    // Cuts the loop's text to exactly 576 bytes, so that with the 24-byte tail the value is 600
    // bytes.
    greeting.resize(600 - 24, '.');
    greeting += "日本語 😀 שלום!"; // 24 bytes
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "é";
    answer->SetValues({greeting, accents, "", "kurz", greeting, "Á \u0081"});
    dataset.Add(answer);

    // Every byte value in a fixed string of the study's code page: bytes 1 to
    // 255 over the six cases, each value zero-filled behind.
    auto bytes = std::make_shared<TFixedStringVariable>(++id, u"Bytes", 43);
    bytes->Label = "Every byte of a fixed string";
    std::vector<std::string> runs;
    // Runs start at 1, 44, 87, 130, 173 and 216, one per case: five of 43 bytes and a last one of
    // 40 (216 to 255), which is zero-filled to width 43 when the case data is written.
    for (unsigned first = 1; first < 256; first += 43) {
        std::string run;
        for (unsigned b = first; b < std::min(first + 43, 256u); ++b)
            run += static_cast<char>(b);
        runs.push_back(run);
    }
    bytes->SetValues(runs);
    dataset.Add(bytes);

    // A maximum beyond 2^53, where doubles are 2 apart, and a category label
    // longer than the 255 characters a label may have.
    TNumericVariable& big =
        numeric(u"Big", {0, 9007199254740994.0, 9007199254740992.0, -1, SysMissing, 9007199254740994.0});
    big.Label = "Counts beyond 2^53";
    big.Decimals = 0;
    std::string longLabel;
    for (int i = 0; i < 30; ++i)
        longLabel += "ü-Labels " + std::to_string(i % 10); // ten characters
    big.Categories = XmlBlock("<Categories><Category Value=\"-1\" Label=\"" + longLabel + "\"/></Categories>");
    return study;
}

} // namespace StudyWriter
