// A study dataset copied into a new KVTstat dataset file and read back.
#include "export/copy/DatasetCopy.h"
#include "export/copy/VarGroupsCopy.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/Progress.h"
#include "foundation/StopRequest.h"
#include "foundation/TempFolder.h"
#include "foundation/Unicode.h"
#include "foundation/XmlElement.h"
#include "kvtstat/Dataset.h"
#include "kvtstat/Module.h"
#include "kvtstat/docs/DocumentDescription.h"
#include "kvtstat/docs/DocumentDescriptionImpl.h"
#include "kvtstat/docs/StudyDescriptionImpl.h"
#include "kvtstat/docs/OtherMaterialsImpl.h"
#include "kvtstat/docs/FileDescriptionImpl.h"
#include "kvtstat/docs/DocumentationPart.h"
#include "kvtstat/docs/FileDescription.h"
#include "kvtstat/docs/OtherMaterials.h"
#include "kvtstat/docs/StudyDescription.h"
#include "kvtstat/variables/Categories.h"
#include "kvtstat/variables/Category.h"
#include "kvtstat/variables/NewVarInfo.h"
#include "kvtstat/variables/VarGroups.h"
#include "kvtstat/variables/Variable.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/DocumentDescription.h"
#include "study/docs/DocumentDescriptionImpl.h"
#include "study/docs/StudyDescriptionImpl.h"
#include "study/docs/OtherMaterialsImpl.h"
#include "study/docs/DocumentationPart.h"
#include "study/docs/FileDescription.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/variables/Categories.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "studywriter/Documentation.h"
#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/StudyWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <regex>
#include <sstream>
#include <sys/resource.h>

namespace {

// SysMiss is the largest finite double. The tests expect it as the copied value of a missing case,
// and the storage cases treat it as absent when they pick a minimum and maximum.
constexpr double SysMiss = std::numeric_limits<double>::max();

std::string Text(const XML::TElement* element) {
    if (!element)
        return "<none>";
    std::ostringstream out;
    element->Write(out, "", true, false);
    return out.str();
}

// The element on one line with the attributes of every tag in name order, so
// that two writers that order attributes differently compare equal.
std::string Canonical(const XML::TElement* element) {
    // Text between tags is copied unchanged, and each start or empty tag is rebuilt with its
    // attributes sorted as whole strings. For example, <A b="1" a="2"/> has group 1 "A", group 2 '
    // b="1" a="2"' and group 3 "/", and it comes out as <A a="2" b="1"/>.
    const std::string text = Text(element);
    // Group 1 is the tag name, group 2 the whole attribute list and group 3 any blanks plus an
    // optional slash. Closing tags begin with "</", so they never match and pass through as plain
    // text. An attribute value runs only up to the next double quote.
    static const std::regex tag(R"(<([A-Za-z_][\w.-]*)((?:\s+[\w:.-]+="[^"]*")*)(\s*/?)>)");
    static const std::regex attribute(R"(\s+([\w:.-]+="[^"]*"))");
    std::string result;
    auto last = text.cbegin();
    // The same default-constructed `end` also ends the inner attribute loop, because both loops
    // iterate over std::sregex_iterator.
    for (std::sregex_iterator it(text.begin(), text.end(), tag), end; it != end; ++it) {
        // This appends whatever lies between the previous tag and this one, such as element text
        // or closing tags.
        result.append(last, text.cbegin() + it->position());
        std::vector<std::string> attributes;
        const std::string list = (*it)[2];
        for (std::sregex_iterator a(list.begin(), list.end(), attribute); a != end; ++a)
            attributes.push_back((*a)[1]);
        // Sorting the whole name="value" strings orders them by name first. Two attributes with
        // the same name would then be ordered by their values.
        std::sort(attributes.begin(), attributes.end());
        result += "<" + (*it)[1].str();
        for (const std::string& a : attributes)
            result += " " + a;
        // Group 3 keeps any blanks before the slash, so `<a />` stays `<a />` and is not rewritten
        // as `<a/>`.
        result += (*it)[3].str() + ">";
        // This moves past the matched tag so that the next append starts right after it.
        last = text.cbegin() + it->position() + it->length();
    }
    // Text after the last tag, or all of the text when no tag matched, is kept.
    result.append(last, text.cend());
    return result;
}

// P lists variable IDs 3, 1 and 99, and it nests L, which is defined after it. The top level
// refers to P, L and P again. The tests expect ID 99 to be dropped and each definition to be
// counted as used twice: P twice at the top level, and L once at the top level and once inside P.
const char* const Groups =
    "<VarGroups><VarGroupDefs>"
    "<VarGroupDef DEFID=\"P\"><Description Type=\"section\" Label=\"Person\">"
    "<Text>Respondent<ExtLink URI=\"http://example.org/p\" Title=\"P\"/></Text>"
    "<Universe IncludedInUniverse=\"FALSE\">Adults</Universe><Notes>Wave 1</Notes></Description>"
    "<Vars><Var ID=\"3\"/><Var ID=\"1\"/><Var ID=\"99\"/></Vars>"
    "<VarGroup DEFREF=\"L\"/></VarGroupDef>"
    "<VarGroupDef DEFID=\"L\"><Description Type=\"grid\" Label=\"Later\"/><Vars><Var ID=\"5\"/></Vars></VarGroupDef>"
    "</VarGroupDefs><VarGroup DEFREF=\"P\"/><VarGroup DEFREF=\"L\"/><VarGroup DEFREF=\"P\"/></VarGroups>";

// Each test gets its own temporary folder holding a study file. The file is written from the
// variable-kinds fixture with full documentation and the Groups block, then opened as MStudy.
class DatasetCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        StudyWriter::TStudy fixture = StudyWriter::VariableKindsStudy();
        StudyWriter::AddFullDocumentation(fixture);
        fixture.VarGroups = StudyWriter::XmlBlock(Groups);
        // The study file must be written before it is opened on the next line.
        StudyWriter::Write(fixture, MFolder.Path("survey.Dravono"));
        MStudy = std::make_unique<Dravono::TStudy>(FileUtils::TFileName(MFolder.Path("survey.Dravono")), true);
    }

    // Copy exports dataset 1 to "Temp#1.KVTstat" and opens the result. It uses EXPECT rather than
    // ASSERT because gtest's ASSERT macros only work in functions that return void. As a result, a
    // failed export still goes on to the open.
    std::unique_ptr<KVTstat::TDataset> Copy() {
        FileUtils::TFileName target(MFolder.Path("Temp#1.KVTstat"));
        Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
        EXPECT_TRUE(DravonoConvert::ExportKVTstat(*MStudy, 1, target, progress));
        // After a copy, whether it succeeded or not, the progress object must report no open
        // level.
        EXPECT_FALSE(progress->InProgress()) << "the copy closes its progress level";
        return std::make_unique<KVTstat::TDataset>(target, true);
    }

    // MFolder is declared before MStudy, so it is destroyed after MStudy. The study is therefore
    // closed before its folder goes.
    TTempFolder MFolder;
    std::unique_ptr<Dravono::TStudy> MStudy;
};

// For every variable this test compares name, label, type and column width. It then compares every
// case value through the accessor that matches the variable's type: dynamic strings through
// GetValue and dates through ToString.
TEST_F(DatasetCopyTest, VariablesValuesAndMetadataArriveUnchanged) {
    auto copy = Copy();
    const Dravono::TDataset& source = MStudy->GetDataset(1);
    ASSERT_EQ(copy->VariableCount(), source.VarCount());
    ASSERT_EQ(copy->CaseCount(), source.CaseCount());
    for (int i = 0; i < source.VarCount(); ++i) {
        const Dravono::TVariable& from = source.GetVarAtIndex(i);
        const KVTstat::TVariable* to = copy->GetVariable(i);
        SCOPED_TRACE(from.GetName().GetValue());
        EXPECT_EQ(to->GetName(), from.GetName().GetValue());
        EXPECT_EQ(to->GetLabel(), from.GetLabel().GetValue());
        // The two type enums are distinct types, so they are compared as ints. The comparison
        // holds only while both enums number the four kinds alike.
        EXPECT_EQ(static_cast<int>(to->GetType()), static_cast<int>(from.GetType()));
        EXPECT_EQ(to->GetValueColWidth(), from.GetValueColWidth());
        for (int k = 0; k < source.CaseCount(); ++k) {
            // The switch has no default, so a type outside these four would have its values left
            // uncompared.
            switch (from.GetType()) {
            case Dravono::TVariable::NUMERIC:
                EXPECT_EQ(copy->GetNumericVariable(i)->GetValue(k), source.GetNumericVarAtIndex(i).GetData(k));
                break;
            case Dravono::TVariable::FIXED_STRING:
                EXPECT_EQ(copy->GetFixedStringVariable(i)->GetValue(k), source.GetFixedStringVarAtIndex(i).GetData(k));
                break;
            case Dravono::TVariable::DYNAMIC_STRING:
                EXPECT_EQ(copy->GetDynamicStringVariable(i)->GetValue(k),
                          source.GetDynamicStringVarAtIndex(i).GetData(k).GetValue());
                break;
            case Dravono::TVariable::DATE:
                EXPECT_EQ(copy->GetDateVariable(i)->GetValue(k).ToString(),
                          source.GetDateVarAtIndex(i).GetData(k).ToString());
                break;
            }
        }
    }

    // Index 0 is the numeric region variable. Its case 5 is expected to be missing, and it carries
    // missing-value definitions, a weighting and nested categories.
    const Dravono::TNumericVar& region = source.GetNumericVarAtIndex(0);
    const KVTstat::TNumericVariable& regionCopy = *copy->GetNumericVariable(0);
    EXPECT_EQ(regionCopy.GetValue(5), SysMiss);
    // Three missing-value slots are compared, each by its kind as an int and by its value.
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(regionCopy.GetMissing(m).Kind, static_cast<int>(region.GetMissing(m).Type));
        EXPECT_EQ(regionCopy.GetMissing(m).Value, region.GetMissing(m).Value);
    }
    EXPECT_EQ(regionCopy.GetWeighting(), (std::set<std::string>{"Weight"}));
    const KVTstat::TCategories& categories = regionCopy.GetCategories();
    ASSERT_EQ(categories.Count(), region.GetCategories().Count());
    // The parent of category "4" must be "3", which checks that the hierarchy between categories
    // survives the copy.
    EXPECT_EQ(const_cast<KVTstat::TCategories&>(categories).Get(std::string("4")).GetParent(), "3");
    EXPECT_EQ(const_cast<KVTstat::TCategories&>(categories).Get(std::string("1")).GetText().GetValue(),
              "The northern states");
}

// The document description and other materials must match the study's after canonicalising. The
// study description must match after rewriting its Required attributes, and the file description
// is only searched.
TEST_F(DatasetCopyTest, DocumentationPartsEqualTheStudysParts) {
    auto copy = Copy();
    const Dravono::TDataset& source = MStudy->GetDataset(1);
    EXPECT_EQ(Canonical(KVTstat::TPartAccess::Impl(copy->GetDocumentDescription()).GetElement()),
              Canonical(MStudy->GetDocumentDescription().GetImpl()->GetElement()));
    EXPECT_EQ(Canonical(KVTstat::TPartAccess::Impl(copy->GetOtherMaterials()).GetElement()),
              Canonical(MStudy->GetOtherMaterials().GetImpl()->GetElement()));
    // The KVTstat vocabulary leaves a required permission's flag out and
    // spells the other "false"; everything else is the study's.
    std::string study = Canonical(MStudy->GetStudyDescription().GetImpl()->GetElement());
    // Canonical puts exactly one space before every attribute, so a pattern with a leading space
    // matches every Required attribute. A TRUE one is removed; a FALSE one becomes lowercase.
    study = std::regex_replace(study, std::regex(" Required=\"TRUE\""), "");
    study = std::regex_replace(study, std::regex(" Required=\"FALSE\""), " Required=\"false\"");
    EXPECT_EQ(Canonical(KVTstat::TPartAccess::Impl(copy->GetStudyDescription()).GetElement()), study);
    // Plain Text is enough here, because only substrings are searched for.
    std::string file = Text(KVTstat::TPartAccess::Impl(copy->GetFileDescription()).GetElement());
    EXPECT_EQ(file.find("dataset1.dat"), std::string::npos) << "the study's data file name stays behind";
    EXPECT_NE(file.find("FileCont"), std::string::npos) << file;
    (void)source;
}

// Definitions are copied in their defining order, and a member's ID is replaced by its variable
// name.
TEST_F(DatasetCopyTest, VariableGroupsKeepOrderNestingAndOnlyThisDatasetsMembers) {
    auto copy = Copy();
    KVTstat::TVarGroups& groups = copy->GetVarGroups();
    ASSERT_EQ(groups.VarGroupDefCount(), 2);
    KVTstat::TVarGroupDef* person = groups.GetVarGroupDef(0);
    KVTstat::TVarGroupDef* later = groups.GetVarGroupDef(1);
    EXPECT_EQ(person->GetLabel().GetValue(), "Person");
    EXPECT_EQ(later->GetType(), KVTstat::TVarGroupDef::GRID);
    // Only the two IDs that match this dataset's variables remain, in the order P lists them: ID 3
    // before ID 1 comes out as Income, then Region.
    ASSERT_EQ(person->VarCount(), 2) << "ID 99 belongs to no variable of the dataset";
    EXPECT_EQ(person->GetVariable(0), "Income");
    EXPECT_EQ(person->GetVariable(1), "Region");
    ASSERT_EQ(person->VarGroupCount(), 1);
    // Pointer equality shows that the nested reference resolves to the very definition object
    // stored at index 1, even though L is defined after P.
    EXPECT_EQ(person->GetVarGroup(0)->GetVarGroupDef(), later) << "a child may name a later definition";
    EXPECT_EQ(person->GetUsageCount(), 2);
    EXPECT_EQ(later->GetUsageCount(), 2);
}

// In these cases codes 0, 12 and 13 come back unchanged, while 14 and -1 map to 13.
TEST(GroupTypes, CodesOutsideTheKnownRangeBecomeOther) {
    for (auto [from, to] : std::vector<std::pair<int, int>>{{0, 0}, {12, 12}, {13, 13}, {14, 13}, {-1, 13}})
        EXPECT_EQ(DravonoConvert::ConvertGroupType(from), to) << from;
}

// Each case gives the values, the expected kind and the expected bounds. Whole values from
// -2147483648 to 2147483646 stay integer, with SysMiss skipped. NotSet itself, anything beyond
// that range, fractions and NaN all make the variable float, whose bounds are reported as NotSet.
// Empty or all-missing input gives integer 0..0, and -0.0 counts as 0.
TEST(NumericStorage, ChoosesTheNarrowestExactType) {
    struct TCase {
        std::vector<double> Values;
        int Kind;
        int Min;
        int Max;
    };
    // NotSet is the largest int, and the expected bounds of every float case equal it.
    const int NotSet = 2147483647;
    const std::vector<TCase> cases = {
        {{}, KVTstat::TNewVarInfo::IntegerNumeric, 0, 0},
        {{SysMiss, SysMiss}, KVTstat::TNewVarInfo::IntegerNumeric, 0, 0},
        {{3, -7, SysMiss, 12}, KVTstat::TNewVarInfo::IntegerNumeric, -7, 12},
        {{3, 2.5, 12}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{2147483646.0}, KVTstat::TNewVarInfo::IntegerNumeric, 2147483646, 2147483646},
        {{2147483647.0}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{-2147483648.0}, KVTstat::TNewVarInfo::IntegerNumeric, -2147483647 - 1, -2147483647 - 1},
        {{-2147483649.0}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{1e300}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{std::numeric_limits<double>::quiet_NaN()}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        // Longer runs, with each value in either place of a pair.
        {{5, SysMiss, -2147483648.0, 2147483646.0, SysMiss, 7, 1}, KVTstat::TNewVarInfo::IntegerNumeric,
         -2147483647 - 1, 2147483646},
        {{SysMiss, SysMiss, SysMiss, SysMiss, SysMiss}, KVTstat::TNewVarInfo::IntegerNumeric, 0, 0},
        {{-0.0, 1, 2, 3}, KVTstat::TNewVarInfo::IntegerNumeric, 0, 3},
        {{1, 2, 3, 4.5, 5}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{1, 2, 2147483647.0, 4}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{1, 2, 3, std::numeric_limits<double>::quiet_NaN()}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
        {{-2147483649.0, 1, 2, 3}, KVTstat::TNewVarInfo::FloatNumeric, NotSet, NotSet},
    };
    // Each failure prints the values of its case, so a failing case can be told apart from the
    // others.
    for (const TCase& c : cases) {
        KVTstat::TNewVarInfo info = DravonoConvert::MakeNumericVarInfo(c.Values);
        EXPECT_EQ(info.Kind, c.Kind) << ::testing::PrintToString(c.Values);
        EXPECT_EQ(info.Min, c.Min) << ::testing::PrintToString(c.Values);
        EXPECT_EQ(info.Max, c.Max) << ::testing::PrintToString(c.Values);
    }
}

// Requests a stop at the progress's Nth change.
class TStopAtChange : public Progress::ALevelChangedEvent {
public:
    // MLeft counts down, one step per change of level.
    explicit TStopAtChange(int n) : MLeft(n) {}
    // The decrement reaches zero only once, so a run requests exactly one stop, at the Nth change.
    void LevelChanged(Progress::TProgress*, std::uint32_t) override {
        if (--MLeft == 0)
            Shell::RequestStop();
    }

private:
    int MLeft;
};

// A stop requested anywhere in the copy, its save included, ends it with the
// stop and nothing else; the copy goes on the way out without a save, so
// that the file it leaves (the export's temporary folder takes it) never
// reads as complete. Once the copy is saved, a stop is left for later.
TEST_F(DatasetCopyTest, AStopAnywhereInTheCopyLeavesNoFileThatReadsAsComplete) {
    // Run n stops at the nth change of progress. The loop ends with the first run that completes
    // or, failing that, after 999 runs. A completed run must leave a zero byte at StateOffset, and
    // a stopped run must leave a nonzero one there.
    const std::string path = MFolder.Path("stopped.KVTstat");
    constexpr std::size_t StateOffset = 10 + 47;
    int stops = 0;
    bool copied = false;
    for (int n = 1; !copied && n < 1000; ++n) {
        SCOPED_TRACE(n);
        // The previous run's file is removed, so the state byte is read from this run's file only.
        std::remove(path.c_str());
        Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
        TStopAtChange stop(n);
        // The event is registered by address, so `stop` must outlive the export call in this
        // iteration.
        progress->OnProgressChanged.AddEvent(&stop);
        try {
            copied = DravonoConvert::ExportKVTstat(*MStudy, 1, FileUtils::TFileName(path), progress);
            EXPECT_TRUE(copied);
            // std::string::at throws std::out_of_range if the file is shorter than StateOffset,
            // and gtest counts an uncaught exception as a failure.
            EXPECT_EQ(TTempFolder::Read(path).at(StateOffset), 0);
        } catch (const Shell::TStopRequest&) {
            ++stops;
            EXPECT_NE(TTempFolder::Read(path).at(StateOffset), 0);
        }
        // Clearing the stop request means the next run, and any later test, starts with no stop
        // pending.
        Shell::ClearStopRequest();
    }
    EXPECT_TRUE(copied);
    // More than ten stopped runs show that the stop points fall at many stages of the copy.
    EXPECT_GT(stops, 10);
    // The file from the one completed run must open and hold every variable of the source dataset.
    KVTstat::TDataset copy{FileUtils::TFileName(path), true};
    EXPECT_EQ(copy.VariableCount(), MStudy->GetDataset(1).VarCount());
}

// EXPECT_EXIT runs `fill` in a child process, so the file-size limit and the ignored SIGXFSZ apply
// to that child only. The child exits with code 0 only if the export returned false and left no
// target file.
TEST(DatasetCopyFullDisk, ReturnsFalseAndLeavesNoFile) {
    TTempFolder folder;
    // The large source is written in the parent, before any limit is set.
    StudyWriter::Write(StudyWriter::LargeStudy(20000, 20), folder.Path("large.Dravono"));
    const std::string target = folder.Path("Temp#1.KVTstat");
    auto fill = [&] {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of killing
            // the process.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit caps every file the child writes at 256 KiB.
            rlimit limit{256 * 1024, 256 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
            Dravono::TStudy study(FileUtils::TFileName(folder.Path("large.Dravono")), true);
            Memory::TShared<Progress::TProgress> progress(new Progress::TProgress());
            bool copied = DravonoConvert::ExportKVTstat(study, 1, FileUtils::TFileName(target), progress);
            // std::_Exit ends the child at once with the verdict, skipping destructors and atexit
            // handlers.
            std::_Exit(!copied && !FileUtils::FileExists(FileUtils::TFileName(target)) ? 0 : 1);
    };
    EXPECT_EXIT(fill(), ::testing::ExitedWithCode(0), "");
}

} // namespace

// Values move in runs of cases: a study of more cases than one run holds
// arrives whole, and a fraction or a new minimum in a later run still
// decides the storage (else storing it would fail).
TEST(DatasetCopyRuns, ValuesAcrossRunsArriveUnchanged) {
    // Cases is 131077, and the checked indices sit on both sides of 65536 and of 131072, plus the
    // last two cases.
    constexpr std::uint32_t Cases = 2 * 65536 + 5;
    StudyWriter::TStudy fixture;
    StudyWriter::TDataset& dataset = fixture.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = Cases;
    auto whole = std::make_shared<StudyWriter::TNumericVariable>(1, u"whole");
    whole->DataType = 10;
    // Cases run 0..999 cyclically, except the last case, which is -7. A new minimum thus appears
    // only in the final case.
    whole->Values = [](std::uint32_t i) { return i == Cases - 1 ? -7.0 : double(i % 1000); };
    dataset.Add(whole);
    auto fraction = std::make_shared<StudyWriter::TNumericVariable>(2, u"fraction");
    fraction->DataType = 10;
    // Every case holds a whole number except the second to last, which is 0.5. Only that late case
    // can make the variable float.
    fraction->Values = [](std::uint32_t i) { return i == Cases - 2 ? 0.5 : double(i); };
    dataset.Add(fraction);
    auto text = std::make_shared<StudyWriter::TDynamicStringVariable>(3, u"text");
    // Every third case, starting at 0, holds a non-ASCII character followed by the case number,
    // such as case 3; the others hold an empty string.
    text->Values = [](std::uint32_t i) { return i % 3 ? std::string() : "ø" + std::to_string(i); };
    dataset.Add(text);
    TTempFolder folder;
    StudyWriter::Write(fixture, folder.Path("runs.Dravono"));
    Dravono::TStudy study(FileUtils::TFileName(folder.Path("runs.Dravono")), true);
    const FileUtils::TFileName target(folder.Path("copy.KVTstat"));
    ASSERT_TRUE(DravonoConvert::ExportKVTstat(study, 1, target,
                                              Memory::TShared<Progress::TProgress>(new Progress::TProgress())));

    KVTstat::TDataset copy(target, true);
    ASSERT_EQ(copy.CaseCount(), static_cast<int>(Cases));
    for (int i : {0, 65535, 65536, 65537, 131071, 131072, static_cast<int>(Cases) - 2, static_cast<int>(Cases) - 1}) {
        const auto k = static_cast<std::uint32_t>(i);
        // Expected values come from the same lambdas that wrote the study, evaluated at the same
        // case.
        EXPECT_EQ(copy.GetNumericVariable(0)->GetValue(i), whole->Values(k)) << i;
        EXPECT_EQ(copy.GetNumericVariable(1)->GetValue(i), fraction->Values(k)) << i;
        EXPECT_EQ(copy.GetDynamicStringVariable(2)->GetValue(i), text->Values(k)) << i;
    }
}

// Texts, labels and layouts the KVTstat dataset holds less of than the study:
// a dynamic string without a declared width gets its longest value in bytes
// (at least 255), a declared width stays; a category label keeps its first
// 255 characters; a column width read beyond 32 bits is no layout, and the
// variable keeps the dataset's default.
TEST(DatasetCopyLimits, WidthsLabelsAndLayoutsArriveAsTheDatasetCanHoldThem) {
    StudyWriter::TStudy fixture;
    StudyWriter::TDataset& dataset = fixture.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = 3;
    std::string open;
    // `open` is 300 two-byte UTF-8 sequences, 600 bytes in all. That is why the undeclared width
    // of "answer" is expected to be 600.
    for (int i = 0; i < 300; ++i)
        open += "\xC3\xA9";
    auto answer = std::make_shared<StudyWriter::TDynamicStringVariable>(1, u"answer");
    answer->SetValues({"kurz", open, ""});
    dataset.Add(answer);
    auto note = std::make_shared<StudyWriter::TDynamicStringVariable>(2, u"note");
    // Single-byte values fall below the floor, so the width of "note" is expected to be 255.
    note->SetValues({"a", "b", "c"});
    dataset.Add(note);
    auto declared = std::make_shared<StudyWriter::TDynamicStringVariable>(3, u"declared");
    // A declared width of 20 is kept, even though one value is 600 bytes long.
    declared->Width = 20;
    declared->SetValues({open, "", ""});
    dataset.Add(declared);
    auto damaged = std::make_shared<StudyWriter::TNumericVariable>(4, u"damaged");
    damaged->DataType = 10;
    // Both the width and the start column are given as 4294967295, which no int holds. Both are
    // expected to arrive unset.
    damaged->Width = 4294967295u;
    damaged->StartColumn = 4294967295u;
    damaged->SetValues({1, 2, 3});
    std::string longLabel, emoji;
    for (int i = 0; i < 30; ++i)
        longLabel += "\xC3\xBC-Labels " + std::to_string(i % 10);
    for (int i = 0; i < 100; ++i)
        emoji += "\xF0\x9F\x98\x80";
    damaged->Categories = StudyWriter::XmlBlock("<Categories><Category Value=\"1\" Label=\"" + longLabel +
                                                "\"/><Category Value=\"2\" Label=\"" + emoji + "\"/></Categories>");
    dataset.Add(damaged);
    TTempFolder folder;
    StudyWriter::Write(fixture, folder.Path("limits.Dravono"));
    Dravono::TStudy study(FileUtils::TFileName(folder.Path("limits.Dravono")), true);
    const FileUtils::TFileName target(folder.Path("copy.KVTstat"));
    ASSERT_TRUE(DravonoConvert::ExportKVTstat(study, 1, target,
                                              Memory::TShared<Progress::TProgress>(new Progress::TProgress())));

    KVTstat::TDataset copy(target, true);
    EXPECT_EQ(copy.GetVariable(0)->GetWidth(), 600);
    EXPECT_EQ(copy.GetVariable(1)->GetWidth(), 255);
    EXPECT_EQ(copy.GetVariable(2)->GetWidth(), 20);
    EXPECT_EQ(copy.GetDynamicStringVariable(0)->GetValue(1), open);
    EXPECT_TRUE(KVTstat::IsIntNotSet(copy.GetVariable(3)->GetWidth()));
    EXPECT_TRUE(KVTstat::IsIntNotSet(copy.GetVariable(3)->GetStartPos()));
    KVTstat::TCategories& categories = const_cast<KVTstat::TCategories&>(copy.GetNumericVariable(3)->GetCategories());
    const std::string label = categories.Get(std::string("1")).GetLabel().GetValue();
    // The length is counted in UTF-16 units. The prefix check then shows the cut drops only
    // characters at the end.
    EXPECT_EQ(Unicode::UTF8ToUTF16(label).size(), 255u);
    EXPECT_EQ(label, longLabel.substr(0, label.size()));
    // A character beyond U+FFFF counts as its two UTF-16 units: all 100 fit.
    EXPECT_EQ(categories.Get(std::string("2")).GetLabel().GetValue(), emoji);
}
