// Building a page of a documented study, each kind as the reader builds it on
// a selection: well under 10 ms each. EncodeHTML grows linearly with its text.

#include "foundation/SafePointer.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "studywriter/Documentation.h"
#include "studywriter/Resources.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateIO.h"
#include "templates/TemplateItemsDesc.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateIO.h"
#include "templates/resdesc/ResDescTemplateItemsDesc.h"
#include "templates/resdesc/ResDescTemplates.h"
#include "views/DocumentationPages.h"
#include "views/FileDescriptionPages.h"
#include "views/HtmlPage.h"
#include "views/ResourceDescriptionPages.h"
#include "views/VariablePages.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

const char* const ResDescDocument = R"(<ResDescTemplates BackVersion="1.01"><Template Name="B"><Tabs><TabGroup>
  <Tab Name="A"><Item ID="Titles_Title"/><Item ID="Titles_AlternativeTitles"/><Item ID="Creators"/>
    <Item ID="Languages"/><Item ID="ResDescDates_Dates"/><Item ID="ResDescDates_Created"/>
    <Item ID="Description_Abstract"/><Item ID="Status"/></Tab>
</TabGroup></Tabs></Template></ResDescTemplates>)";

// The documented study of the page tests, opened once per run.
struct TFixture {
    TFixture() : Registry(Templates::CreateItemEditManager()), ResDescRegistry(ResDescTemplates::CreateItemEditManager()) {
        StudyWriter::TStudy written = StudyWriter::StudyWithResources();
        StudyWriter::AddFullDocumentation(written);
        // The process ID in the name keeps runs that are going at the same time from writing to
        // the same file.
        Path = (std::filesystem::temp_directory_path() / ("dravono-pages-" + std::to_string(::getpid()) + ".Dravono"))
                   .string();
        StudyWriter::Write(written, Path);
        Owner.SetPointer(new Dravono::TStudy(FileUtils::TFileName(Path), true));
        // Study is a second pointer to the same study; only Owner deletes it, in the destructor.
        Study = Owner;
        Templates = TemplateIO::ReadStudyTemplates(*Study, *Registry);
        ResDescTemplates = ResDescTemplateIO::ReadTemplates(ResDescDocument, *ResDescRegistry);
    }
    // Deletes the study before removing its file, so the file is no longer in use when it is
    // removed.
    ~TFixture() {
        Owner.DeletePointer();
        std::filesystem::remove(Path);
    }

    std::string Path;
    Memory::TSafePointer<Dravono::TStudy> Owner;
    Memory::TSafePointer<Dravono::TStudy> Study;
    std::unique_ptr<Templates::TItemEditManager> Registry;
    std::unique_ptr<Templates::TTemplates> Templates;
    // Default-constructed and passed unchanged to every study page builder.
    Templates::TTemplateItemsDesc Catalogue;
    std::unique_ptr<ResDescTemplates::TItemEditManager> ResDescRegistry;
    std::unique_ptr<ResDescTemplates::TTemplates> ResDescTemplates;
    ResDescTemplates::TTemplateItemsDesc ResDescCatalogue;
};

// Function-local static, so the fixture is built on first use by any benchmark, shared by all of
// them, and destroyed at program exit.
TFixture& Fixture() {
    static TFixture fixture;
    return fixture;
}

void BM_StudyDescriptionPage(benchmark::State& state) {
    TFixture& f = Fixture();
    // DoNotOptimize keeps each built page as a used result, so the work is not optimized away.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            Views::GetTabGroupAsHTML(f.Study, f.Templates->Template(0).StudyDesc(), f.Catalogue, *f.Registry));
}
BENCHMARK(BM_StudyDescriptionPage)->Unit(benchmark::kMicrosecond);

void BM_FileDescriptionPage(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Views::GetFileDescAsHTML(f.Study, 1, *f.Templates, f.Catalogue, *f.Registry));
}
BENCHMARK(BM_FileDescriptionPage)->Unit(benchmark::kMicrosecond);

void BM_VariableInformationPage(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Views::GetVarInfoAsHTML(f.Study, 3));
}
BENCHMARK(BM_VariableInformationPage)->Unit(benchmark::kMicrosecond);

void BM_VariableDocumentationPage(benchmark::State& state) {
    TFixture& f = Fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(Views::GetVarDocAsHTML(f.Study, 3, *f.Templates, f.Catalogue, *f.Registry));
}
BENCHMARK(BM_VariableDocumentationPage)->Unit(benchmark::kMicrosecond);

void BM_ResourceDescriptionPage(benchmark::State& state) {
    TFixture& f = Fixture();
    // The definition is looked up once, outside the timed loop, so only the page build is
    // measured.
    const Dravono::TExtResDef& def = *f.Study->GetExternalResources().GetExtResDef(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Views::GetResDescAsHTML(f.Study->GetFileName(), def.GetResourceDescription(),
                                                         f.ResDescTemplates->Template(0).TabGroup(),
                                                         f.ResDescCatalogue, *f.ResDescRegistry));
}
BENCHMARK(BM_ResourceDescriptionPage)->Unit(benchmark::kMicrosecond);

// A text of every escaped kind; time per byte stays flat as the text grows.
void BM_EncodeHTML(benchmark::State& state) {
    std::string text;
    // Repeats a 19-byte piece until the text reaches the range. For example, a range of 1024 takes
    // 54 pieces, which is 1026 bytes.
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += "a <b> & \"c\"  d\r\n\xC3\x86 ";
    for (auto _ : state)
        benchmark::DoNotOptimize(Views::EncodeHTML(std::string_view(text)));
    // Uses the real text size rather than the range, so bytes_per_second matches the bytes
    // actually encoded.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
// Multiplier 16 gives four sizes: 1024, 16384, 262144 and 4194304 bytes.
BENCHMARK(BM_EncodeHTML)->RangeMultiplier(16)->Range(1 << 10, 1 << 22);

} // namespace
