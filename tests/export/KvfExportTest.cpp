// The KVTstat system-file set (.kvf/.ind/.dkm), read back with a reader of the tests' own.
#include "ExportFixture.h"
#include "KvfReader.h"
#include "export/kvf/CaseBlock.h"
#include "export/kvf/KvtExport.h"
#include "export/kvf/SysDataset.h"
#include "kvtstat/variables/Categories.h"
#include "studywriter/Fixtures.h"
#include "studywriter/StudyWriter.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using KVTstatExport::EXPORT_KVT;

// Runs an export of the whole dataset to target and returns the writer's result code, which the
// tests expect to be 0 on success. When files is given, the full names of the files the writer
// reports are appended to it. The 9600 passed here comes back as the header's version in the test
// below.
int Export(TDatasetFile& data, const std::string& target, std::vector<std::string>* files = nullptr) {
    EXPORT_KVT writer(target, data.Dataset.get(), 8, "", "", 9600);
    const int code = writer.Run();
    if (files)
        for (const auto& name : writer.OutputFiles())
            files->push_back(name.GetFullName());
    return code;
}

TEST(KvfExport, WritesHeaderRecordsLabelsColumnsAndDocumentation) {
    // Three cases over five variables: two integer columns, a fraction, a text and a date, so
    // byte, 16-bit and double columns and two recoded columns all appear in one set.
    TDatasetFile data(3, {NumVar("small"), NumVar("neg"), NumVar("frac"), TextVar("answer"), DateVar("when")});
    KVTstat::TNumericVariable* small = data->GetNumericVariable(0);
    small->SetLabel("Small numbers");
    small->SetValues({0, 100, 50});
    small->SetDecimals(0);
    small->SetMissing(0, KVTstat::TMissing(KVTstat::DISCRETE, 99));
    small->GetCategories().Add(KVTstat::TCategory(100, TUnicode("all")));
    // A 300-byte label is longer than the one-byte length prefix the reader expects, so the export
    // must cut it. Category labels keep the order they were added in, 100 before 0.
    small->GetCategories().Add(KVTstat::TCategory(0, TUnicode(std::string(300, 'z'))));
    // -5 needs a signed column, so this variable is expected as type 2 rather than the byte type 1
    // of small; the system-missing value reads back as ".".
    data->GetNumericVariable(1)->SetValues({-5, 1, KVTstat::SysMissValue});
    data->GetNumericVariable(1)->SetDecimals(0);
    // Fractional values make this a double column (type 8), which the reader prints with %.15g.
    data->GetNumericVariable(2)->SetValues({1.25, 2.5, 3});
    data->GetNumericVariable(2)->SetDecimals(2);
    data->GetDynamicStringVariable(3)->SetValues({"yes", "", "no"});
    data->GetDateVariable(4)->SetValue(0, MakeDate(2001, 2, 3));
    std::vector<std::string> files;
    ASSERT_EQ(Export(data, data.Folder.Path("survey.kvf"), &files), 0);
    EXPECT_EQ(files, (std::vector<std::string>{data.Folder.Path("survey.kvf"), data.Folder.Path("survey.ind"),
                                               data.Folder.Path("survey.dkm")}));

    TKvfSet set(data.Folder.Path("survey"));
    EXPECT_EQ(set.VarCount, 5);
    EXPECT_EQ(set.CaseCount, 3);
    EXPECT_EQ(set.Version, 9600);
    // 68 is also the stride the reader takes for each index record.
    EXPECT_EQ(set.RecordLength, 68);
    EXPECT_EQ(set.Data[14], 1);
    // Bytes 26 to 127 are zero, so the header fills the first 128 bytes and the case-text column
    // starts right after it.
    EXPECT_EQ(set.Data.substr(26, 102), std::string(102, '\0'));
    EXPECT_EQ(set.CaseTextColumn, 128u) << "the case-text column follows the header";
    EXPECT_EQ(set.CaseTexts, (std::vector<std::uint32_t>{0, 0, 0}));
    EXPECT_EQ(set.Doc.substr(0, 3), std::string("\x80\x25\0", 3)) << "the version 9600 and a zero";
    // The dataset's text block starts at byte 3 of the .dkm, right after the three-byte prefix
    // checked above.
    EXPECT_EQ(set.DatasetText, 3u);
    EXPECT_EQ(set.Block(3), "\n") << "one empty line without an abstract";

    ASSERT_EQ(set.Variables.size(), 5u);
    const TKvfSet::TVariable& s = set.Variables[0];
    EXPECT_EQ(s.Type, 1);
    EXPECT_EQ(s.Name, "small");
    EXPECT_EQ(s.Label, "Small numbers");
    // The discrete missing value is stored as kind 1 in the first slot, with 99 as its value.
    EXPECT_EQ(s.Kinds[0], 1);
    EXPECT_EQ(s.Missing[0], 99);
    ASSERT_EQ(s.Labels.size(), 2u);
    EXPECT_EQ(s.Labels[0].Value + "=" + s.Labels[0].Text, "100=all");
    EXPECT_EQ(s.Labels[1].Text, std::string(255, 'z')) << "labels are cut to 255 bytes";
    EXPECT_EQ(s.Values, (std::vector<std::string>{"0", "100", "50"}));
    EXPECT_EQ(set.Variables[1].Type, 2);
    EXPECT_EQ(set.Variables[1].Values, (std::vector<std::string>{"-5", "1", "."}));
    EXPECT_EQ(set.Variables[2].Type, 8);
    EXPECT_EQ(set.Variables[2].Values, (std::vector<std::string>{"1.25", "2.5", "3"}));
    // Text is recoded to byte codes numbered from 1 in the byte order of the distinct texts: "no"
    // sorts before "yes", so "yes", "", "no" read back as 2, ., 1.
    const TKvfSet::TVariable& answer = set.Variables[3];
    EXPECT_EQ(answer.Type, 1);
    EXPECT_EQ(answer.Values, (std::vector<std::string>{"2", ".", "1"})) << "codes in byte order; empty is missing";
    ASSERT_EQ(answer.Labels.size(), 2u);
    EXPECT_EQ(answer.Labels[0].Value + "=" + answer.Labels[0].Text, "1=no");
    EXPECT_EQ(answer.Labels[1].Value + "=" + answer.Labels[1].Text, "2=yes");
    // Dates are recoded like text: the one date becomes code 1 with its ISO text as the label, and
    // the two unset cases are missing.
    const TKvfSet::TVariable& when = set.Variables[4];
    EXPECT_EQ(when.Values, (std::vector<std::string>{"1", ".", "."})) << "an empty date is missing";
    ASSERT_EQ(when.Labels.size(), 1u);
    EXPECT_EQ(when.Labels[0].Text, "2001-02-03");
    // Columns follow the label records in variable order, each with its closing zero byte.
    for (std::size_t i = 1; i < set.Variables.size(); ++i)
        EXPECT_EQ(set.Variables[i].Column,
                  set.Variables[i - 1].Column + TKvfSet::Size(set.Variables[i - 1].Type) * 3 + 1);
}

// A recoded text's label keeps its first 255 characters, converted to the
// set's Windows-1252: 255 bytes, where a cut of the UTF-8 text would keep 127.
TEST(KvfExport, RecodedTextLabelsKeep255Characters) {
    TDatasetFile data(2, {TextVar("t")});
    data->GetDynamicStringVariable(0)->SetValues({std::string(150, 'a') + "äöü" + std::string(200, 'z'), "日本"});
    ASSERT_EQ(Export(data, data.Folder.Path("s.kvf")), 0);
    TKvfSet set(data.Folder.Path("s"));
    const TKvfSet::TVariable& t = set.Variables.at(0);
    ASSERT_EQ(t.Labels.size(), 2u);
    EXPECT_EQ(t.Labels[0].Text, std::string(150, 'a') + "\xE4\xF6\xFC" + std::string(102, 'z'));
    EXPECT_EQ(t.Labels[1].Text, "??");
}

TEST(KvfExport, StringCodesChooseTheNarrowestTypeAndColumnsSpanWindows) {
    struct TCase {
        int Distinct;
        std::uint8_t Type;
    };
    // 253 distinct texts still fit a byte column (type 1), 254 need type 2 and 40000 need type 3.
    // At least 20000 cases are used so each column reaches past the case positions probed below.
    for (const TCase& c : {TCase{253, 1}, TCase{254, 2}, TCase{40000, 3}}) {
        const int cases = std::max(c.Distinct, 20000);
        TDatasetFile data(cases, {TextVar("t"), NumVar("n")});
        std::vector<std::string> texts;
        std::vector<double> numbers;
        for (int i = 0; i < cases; ++i) {
            char text[16];
            // Zero padding makes byte order equal numeric order, so the text for i % Distinct gets
            // code i % Distinct + 1. For example, Distinct 253 and i 8000 give 8000 % 253 = 157,
            // so code 158.
            std::snprintf(text, sizeof text, "%06d", i % c.Distinct);
            texts.push_back(text);
            numbers.push_back(i);
        }
        data->GetDynamicStringVariable(0)->SetValues(texts);
        data->GetNumericVariable(1)->SetValues(numbers);
        data->GetNumericVariable(1)->SetDecimals(0);
        ASSERT_EQ(Export(data, data.Folder.Path("s.kvf")), 0);
        TKvfSet set(data.Folder.Path("s"));
        const TKvfSet::TVariable& t = set.Variables.at(0);
        EXPECT_EQ(t.Type, c.Type) << c.Distinct;
        EXPECT_EQ(t.Labels.size(), static_cast<std::size_t>(c.Distinct));
        // The last label carries the highest code, Distinct, with the text written for Distinct -
        // 1.
        EXPECT_EQ(t.Labels.back().Value + "=" + t.Labels.back().Text,
                  std::to_string(c.Distinct) + "=" + texts[static_cast<std::size_t>(c.Distinct - 1)]);
        // These are the cases on either side of 8000 and 16000, plus the last case, where both
        // columns must still hold the values of the same case.
        for (int i : {0, 7999, 8000, 15999, 16000, cases - 1}) {
            EXPECT_EQ(t.Values.at(static_cast<std::size_t>(i)), std::to_string(i % c.Distinct + 1)) << i;
            EXPECT_EQ(set.Variables.at(1).Values.at(static_cast<std::size_t>(i)), std::to_string(i)) << i;
        }
    }
}

// With no cases each column is only its closing zero byte: the second column starts one byte after
// the first, and the data file ends one byte after the second.
TEST(KvfExport, WithoutCasesEveryColumnIsOneZeroByte) {
    TDatasetFile data(0, {NumVar("a"), NumVar("b")});
    ASSERT_EQ(Export(data, data.Folder.Path("e.kvf")), 0);
    TKvfSet set(data.Folder.Path("e"));
    EXPECT_EQ(set.CaseCount, 0);
    EXPECT_EQ(set.Variables.at(1).Column, set.Variables.at(0).Column + 1);
    EXPECT_EQ(set.Data.size(), set.Variables.at(1).Column + 1u);
}

// 1.5 cannot be stored as an integer, so the column becomes a double despite zero decimals, and
// 1.5 is kept rather than rounded.
TEST(KvfExport, FractionsAreNeverCutByZeroDecimals) {
    TDatasetFile data(2, {NumVar("f")});
    data->GetNumericVariable(0)->SetValues({1.5, 2});
    data->GetNumericVariable(0)->SetDecimals(0);
    ASSERT_EQ(Export(data, data.Folder.Path("f.kvf")), 0);
    TKvfSet set(data.Folder.Path("f"));
    EXPECT_EQ(set.Variables.at(0).Type, 8);
    EXPECT_EQ(set.Variables.at(0).Values, (std::vector<std::string>{"1.5", "2"}));
}

// 15000 one-byte values plus the closing byte take 15001 bytes; padding to whole blocks of 10000
// makes the first column 20000 bytes.
TEST(KvfExport, ColumnsAreZeroFilledInBlocksOf10000Bytes) {
    TDatasetFile data(15000, {NumVar("a"), NumVar("b")});
    data->GetNumericVariable(0)->SetValues(std::vector<double>(15000, 7));
    data->GetNumericVariable(0)->SetDecimals(0);
    ASSERT_EQ(Export(data, data.Folder.Path("z.kvf")), 0);
    TKvfSet set(data.Folder.Path("z"));
    EXPECT_EQ(set.Variables.at(1).Column, set.Variables.at(0).Column + 20000) << "two blocks, not 15000 + 1";
    EXPECT_EQ(set.Variables.at(0).Values.at(14999), "7");
    // The second variable was never given values, so every case reads back as missing.
    EXPECT_EQ(set.Variables.at(1).Values.at(14999), ".");
}

TEST(KvfExport, SetsPastTheFormatsLimitsAreRefusedBeforeWriting) {
    // The first argument's limit of 65535 is reached but not passed; the second allows 0xFFFFFFFF
    // bytes, one below 4 GiB.
    EXPECT_TRUE(EXPORT_KVT::FitsFormat(65535, 0xFFFFFFFFull));
    EXPECT_FALSE(EXPORT_KVT::FitsFormat(65536, 1000));
    EXPECT_FALSE(EXPORT_KVT::FitsFormat(1, 0x100000000ull));
    // 1,100,000,000 cases of a double column would pass 4 GiB: refused before the files exist.
    TDatasetFile data(0, {NumVar("a")});
    // Only the case count is overridden, so the writer sizes 1,100,000,000 cases while the dataset
    // itself has none.
    struct TBigWriter : EXPORT_KVT {
        using EXPORT_KVT::EXPORT_KVT;
        int SelectedCaseCount() override { return 1100000000; }
    };
    // The column is sized as a double, 8 bytes a case, as the expected total below shows.
    data->GetNumericVariable(0)->SetDecimals(2);
    TBigWriter writer(data.Folder.Path("big.kvf"), data.Dataset.get(), 8, "", "", 9600);
    // Result 102 is the size refusal: 128 + (4 × 1,100,000,000 + 1) + (8 × 1,100,000,000 + 1) =
    // 13,200,000,130 bytes, past 0xFFFFFFFF.
    EXPECT_EQ(writer.Run(), 102);
    // Header, case-text column, double column, each column with its closing byte.
    EXPECT_EQ(writer.ResultText(102),
              "A KVTstat system file holds at most 4 GiB of data; the dataset needs 13200000130 bytes");
    // Neither file exists afterwards, so the limit is checked before anything is created.
    EXPECT_FALSE(std::filesystem::exists(data.Folder.Path("big.kvf")));
    EXPECT_FALSE(std::filesystem::exists(data.Folder.Path("big.ind")));
}

// The index records carry their missing kinds as the format's writer always
// left them: normalised when a record was read back (two "at or below" slots
// become an interval, which moves to the front), which it was for every set
// but a lone column without cases.
TEST(KvfExport, MissingKindsAreNormalisedUnlessALoneColumnHasNoCases) {
    using KVTstat::TMissing;
    // DISCRETE reads back as kind 1 and LESS_EQUAL as kind 2 when left as written; once
    // normalised, the two LESS_EQUAL slots read as kind 4.
    const TMissing discrete(KVTstat::DISCRETE, 0), upTo(KVTstat::LESS_EQUAL, 0);
    // Variable 0 has its discrete slot first and variable 1 has it last, so normalising reorders
    // the first and leaves the second as it was.
    const std::vector<std::vector<TMissing>> combinations{{discrete, upTo, upTo}, {upTo, upTo, discrete}};
    struct TCase {
        int Cases;
        std::size_t Variables;
        std::string Kinds; // kind:value of the slots, variable after variable
    };
    // Variable 0's slots hold 1, 2 and 3 (10 × v + i + 1); normalised, the two kind-4 slots with 2
    // and 3 come first and the discrete 1 comes last.
    const std::string normalised = "4:2 4:3 1:1 | ";
    // Only zero cases with a single variable keeps the raw 1:1 2:2 2:3; a second variable, one
    // case or 8001 cases each give normalised kinds.
    for (const TCase& c : {TCase{0, 1, "1:1 2:2 2:3 | "}, TCase{0, 2, normalised + "4:11 4:12 1:13 | "},
                           TCase{1, 1, normalised}, TCase{8001, 2, normalised + "4:11 4:12 1:13 | "}}) {
        std::vector<KVTstat::TNewVarInfo> specs;
        for (std::size_t v = 0; v < c.Variables; ++v)
            specs.push_back(NumVar("m" + std::to_string(v)));
        TDatasetFile data(c.Cases, specs);
        for (std::size_t v = 0; v < c.Variables; ++v) {
            KVTstat::TNumericVariable* variable = data->GetNumericVariable(static_cast<int>(v));
            variable->SetDecimals(0);
            for (std::size_t i = 0; i < 3; ++i) {
                TMissing missing = combinations[v][i];
                // Values 1 to 3 for variable 0 and 11 to 13 for variable 1 keep every slot
                // distinguishable in the expected string.
                missing.Value = static_cast<double>(10 * v + i + 1);
                variable->SetMissing(static_cast<int>(i), missing);
            }
        }
        ASSERT_EQ(Export(data, data.Folder.Path("m.kvf")), 0);
        TKvfSet set(data.Folder.Path("m"));
        std::string kinds;
        for (const TKvfSet::TVariable& variable : set.Variables) {
            for (int i = 0; i < 3; ++i)
                kinds += std::to_string(variable.Kinds[i]) + ":" + std::to_string(int(variable.Missing[i])) + " ";
            kinds += "| ";
        }
        EXPECT_EQ(kinds, c.Kinds) << c.Cases << " cases, " << c.Variables << " variables";
    }
}

// The data file of a set whose values went through case blocks of BlockBytes;
// PieceBytes decides between pieces written in place and staged blocks.
std::string DataThroughBlocks(TTempFolder& folder, const std::string& name, int cases, std::size_t blockBytes,
                              std::size_t pieceBytes) {
    using namespace KVTstatExport;
    // The case-text column, then columns of every type, a few wide enough for a run of blocks each.
    const std::vector<std::uint8_t> types{SYS_INT32, SYS_UINT8,  SYS_INT16, SYS_UINT8, SYS_INT32,
                                          SYS_DOUBLE, SYS_UINT8, SYS_DOUBLE, SYS_INT16, SYS_UINT8};
    {
        // The set is built by hand here, without the exporter, so only the block writer decides
        // how the columns are filled.
        SYSDATASET set(FileUtils::TFileName(folder.Path(name)), VERSION96_FORMATNR);
        // Column 0 is the case-text column, four bytes a case.
        set.ReserveColumn(0, 4, static_cast<std::uint32_t>(cases), 0);
        for (std::uint32_t n = 1; n < types.size(); ++n)
            set.GetVarIndex(n).Type = types[n];
        // positions gives the start of each column the block writer fills, indexed like types.
        const std::vector<std::uint32_t> positions =
            set.ReserveColumns(types, static_cast<std::uint32_t>(cases), 1);
        TCaseBlock block(set, types, positions, cases, blockBytes, pieceBytes);
        for (int i = 0; i < cases; ++i) {
            block.NextCase();
            for (std::uint32_t n = 0; n < types.size(); ++n) {
                // k spreads missing, set and unset cells over cases and columns. For example, i 0
                // and n 0 give k 0, a missing cell, while i 1 and n 0 give 37, stored as 37.
                const int k = i * 37 + static_cast<int>(n) * 101;
                if (k % 7 == 0)
                    block.PutMissing(n);
                else if (k % 11 != 0) // else never put: the missing code
                    block.PutValue(n, k % 250 + (types[n] == SYS_DOUBLE ? 0.25 : 0));
            }
        }
        // Finish writes what the block still holds; the closing brace then ends the set before the
        // file is read back.
        block.Finish();
    }
    return TTempFolder::Read(folder.Path(name + ".kvf"));
}

// The reference uses 16 MiB blocks and 4096-byte pieces. Four other block and piece sizes must
// then yield byte-identical data files, for 0, 1 and 1001 cases.
TEST(KvfCaseBlock, EveryWayOfWritingTheBlocksGivesTheSameColumns) {
    TTempFolder folder;
    for (int cases : {0, 1, 1001}) {
        const std::string whole = DataThroughBlocks(folder, "whole", cases, 1 << 24, 4096);
        struct TWay {
            const char* Name;
            std::size_t BlockBytes, PieceBytes;
        };
        for (const TWay& way : {TWay{"in place, block after block", 1000, 1},
                                TWay{"staged, moved a few columns at a time", 9000, 1 << 20},
                                TWay{"staged, long columns moved in runs of blocks", 2500, 1 << 20},
                                TWay{"staged, one case a block", 1, 1 << 20}})
            EXPECT_EQ(DataThroughBlocks(folder, "way", cases, way.BlockBytes, way.PieceBytes), whole)
                << way.Name << ", " << cases << " cases";
    }
}

TEST(KvfCaseBlock, ByteColumnsTakeTheValuesTheGeneralConversionGives) {
    using namespace KVTstatExport;
    // Fractions, the edges of the byte range, values past it, negatives and system-missing, each
    // compared with what ConvertStorageValue gives for a byte.
    const std::vector<double> values{0, 0.5, 7, 254.99, 255, 255.5, 256, 1e9, -0.25, -1, -300, KVTstat::SysMissValue};
    TTempFolder folder;
    const std::vector<std::uint8_t> types{SYS_INT32, SYS_UINT8};
    std::vector<std::uint32_t> positions;
    {
        SYSDATASET set(FileUtils::TFileName(folder.Path("b")), VERSION96_FORMATNR);
        set.ReserveColumn(0, 4, static_cast<std::uint32_t>(values.size()), 0);
        set.GetVarIndex(1).Type = SYS_UINT8;
        positions = set.ReserveColumns(types, static_cast<std::uint32_t>(values.size()), 1);
        // The four-argument form leaves the block and piece sizes to TCaseBlock.
        TCaseBlock block(set, types, positions, static_cast<std::int32_t>(values.size()));
        for (double value : values) {
            block.NextCase();
            block.PutValue(1, value);
        }
        block.Finish();
    }
    const std::string data = TTempFolder::Read(folder.Path("b.kvf"));
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::uint8_t expected = 0;
        ConvertStorageValue(values[i], SYS_UINT8, &expected);
        // Each case's byte sits at the column start plus the case number, one byte a case.
        EXPECT_EQ(static_cast<std::uint8_t>(data.at(positions[1] + i)), expected) << values[i];
    }
}

// Runs the command-line tool on a written study and reads its output with the tests' own reader;
// "out" is the base name of the three files.
TEST(KvfExport, StudyExportWritesASetTheReaderReads) {
    TTempFolder folder;
    StudyWriter::Write(StudyWriter::VariableKindsStudy(), folder.Path("survey.Dravono"));
    TCommandRun run = RunTool(folder, "study-export", {"kvf96", folder.Path("out"), folder.Path("survey.Dravono")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    TKvfSet set(folder.Path("out"));
    EXPECT_EQ(set.VarCount, 6);
    EXPECT_EQ(set.CaseCount, 7);
    for (const TKvfSet::TVariable& variable : set.Variables)
        EXPECT_EQ(variable.Values.size(), 7u) << variable.Name;
}

} // namespace
