// Feeds mutated study files to the checks the main window runs first and,
// when they pass, to the opener and every read of the model: datasets,
// variables with their parts and case values, documentation blocks and
// named data. Refusals are exceptions;
// a failed invariant or assertion aborts so that libFuzzer keeps the input.

#include "foundation/File.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/Shell.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/resources/ExternalResources.h"
#include "study/resources/ResourceDescription.h"
#include "study/resources/ResourceDescriptionIO.h"
#include "study/Study.h"
#include "study/variables/VarGroups.h"
#include "study/variables/VarGroupsImpl.h"
#include "study/variables/Categories.h"
#include "study/variables/CategoriesImpl.h"
#include "study/variables/CategoryLevelDescriptions.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/ExtendedVarInfo.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/StatisticsOptionsImpl.h"
#include "study/variables/Variable.h"
#include "study/variables/VariableDocumentation.h"
#include "study/variables/VariableDocumentationImpl.h"
#include "study/variables/VariableImpl.h"

#include <algorithm>
#include <vector>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The process ID in the name gives each fuzzing process its own file. The static builds the path
// once, so the writer and the atexit cleanup use the same name.
const std::string& InputPath() {
    static const std::string path = "/tmp/study-fuzz-" + std::to_string(::getpid()) + ".Dravono";
    return path;
}

// Writes the input bytes to the path, replacing any earlier input. It returns false when the file
// cannot be opened or the bytes are not all written, and the caller then skips that input.
bool WriteInput(const std::uint8_t* data, std::size_t size) {
    int fd = ::open(InputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // An empty input writes nothing and still counts as success, leaving an empty file. A single
    // write call that returns fewer bytes than asked counts as failure.
    bool ok = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    return ok;
}

// Swallows only std::exception, since refusals are exceptions. Aborts from invariants or the fatal
// handler still end the run.
template <class F>
void Try(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Every part of a variable, the first and last cases one by one and, for
// datasets small enough to hold in memory, all cases at once.
void ReadVariable(Dravono::TVariable& variable, int caseCount) {
    // Each read has its own Try, so a refusal in one does not skip the reads after it.
    Try([&] { variable.GetLabel(); });
    Try([&] {
        Dravono::TVariableDocumentation& documentation = variable.GetDocumentation();
        documentation.GetLitQuest();
        documentation.GetImpl()->GetElement();
    });
    Try([&] {
        variable.IsUsedAsWeight();
        variable.GetStatisticsOptions().GetSorting();
        variable.GetVarImpl().GetExtendedVarInfo().GetElement();
    });
    // Looks up each category's level by that category's value. The geo map for level -1 is fetched
    // only when HasGeoMap reports one.
    auto categories = [](const Dravono::TCategories& set) {
        for (int i = 0; i < set.Count(); ++i)
            set.GetLevel(set.Get(i).GetValue());
        set.GetLevelDescriptions().GetLabel(1);
        if (set.GetLevelDescriptions().HasGeoMap(-1))
            set.GetLevelDescriptions().GetGeoMap(-1).GetDesc();
        set.GetImpl()->GetElement();
    };
    // Bulk reads happen only up to 100000 cases; e.g. 250000 cases get only the first 8 and the
    // last read one by one.
    const bool all = caseCount <= 100000;
    const int firstCases = std::min(caseCount, 8);
    // Reads cases 0 to min(caseCount, 8) - 1 and then the last case; e.g. 3 cases read 0, 1, 2 and
    // then 2 again, and 0 cases read nothing.
    auto cases = [&](auto&& read) {
        for (int i = 0; i < firstCases; ++i)
            Try([&] { read(i); });
        if (caseCount > 0)
            Try([&] { read(caseCount - 1); });
    };
    // The static casts depend on GetType naming the variable's class. The dynamic string and date
    // kinds get case reads only.
    switch (variable.GetType()) {
    case Dravono::TVariable::NUMERIC: {
        auto& numeric = static_cast<Dravono::TNumericVar&>(variable);
        Try([&] { categories(numeric.GetCategories()); });
        cases([&](int i) { numeric.IsMissing(numeric.GetData(i)); });
        std::vector<double> values;
        if (all)
            Try([&] { numeric.GetData(values); });
        break;
    }
    case Dravono::TVariable::FIXED_STRING: {
        auto& fixed = static_cast<Dravono::TFixedStringVar&>(variable);
        Try([&] { categories(fixed.GetCategories()); });
        cases([&](int i) { fixed.IsMissing(fixed.GetData(i)); });
        std::vector<std::string> values;
        if (all)
            Try([&] { fixed.GetData(values); });
        break;
    }
    case Dravono::TVariable::DYNAMIC_STRING: {
        auto& dynamic = static_cast<Dravono::TDynamicStringVar&>(variable);
        cases([&](int i) { dynamic.GetData(i); });
        break;
    }
    case Dravono::TVariable::DATE: {
        auto& date = static_cast<Dravono::TDateVar&>(variable);
        cases([&](int i) { date.GetData(i); });
        break;
    }
    }
}

// Reads each part of the study, the variable groups, the external resources, the program-specific
// data and every variable of every dataset, each under its own Try.
void ReadEverything(Dravono::TStudy& study) {
    for (Dravono::TStudyPart part : {Dravono::PART_VAR_GROUPS, Dravono::PART_EXTERNAL_RESOURCES,
                                     Dravono::PART_DOCUMENT_DESCRIPTION, Dravono::PART_STUDY_DESCRIPTION,
                                     Dravono::PART_OTHER_MATERIALS})
        Try([&] { study.GetPartElement(part); });
    Try([&] {
        Dravono::TVarGroups& groups = study.GetVarGroups();
        // The empty visitor still walks every group.
        Dravono::ForEachVarGroup(groups, [](const Dravono::TVarGroupVisit&) {});
        groups.GetImpl()->GetElement();
    });
    Try([&] {
        Dravono::TExternalResources& resources = study.GetExternalResources();
        Dravono::ForEachExtRes(resources, [](const Dravono::TExtResVisit&) {});
        // Each resource is wrapped in its own Try, so a bad definition does not stop the ones
        // after it.
        for (int i = 0; i < resources.ExtResDefCount(); ++i)
            Try([&] {
                auto description = resources.GetExtResDef(i)->GetResourceDescription();
                // Writes the description back out, so the writer also runs on the parsed data.
                Dravono::ResourceDescriptionIO::WriteResourceDescription(description.GetPointer());
            });
    });
    for (const std::string& id : {Dravono::EmbeddedTemplateID, Dravono::EmbeddedResDescTemplateID})
        Try([&] {
            // The data is fetched only when HasProgramSpecificData reports it.
            if (study.HasProgramSpecificData(id, 0, 0))
                study.GetProgramSpecificData(id);
        });
    for (int d = 0; d < study.DatasetCount(); ++d) {
        Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        Try([&] { dataset.GetFileDescriptionElement(); });
        Try([&] { dataset.GetExtendedInfoElement(); });
        for (int v = 0; v < dataset.VarCount(); ++v)
            Try([&] {
                Dravono::TVariable& variable = dataset.GetVarAtIndex(v);
                // Lookups by ID go through the study as the model's users do.
                if (study.GetDataset(dataset.GetID()).ContainsVar(variable.GetID()))
                    study.GetVar(variable.GetID()).GetName();
                // Uses the dataset's case count to pick which cases are read.
                ReadVariable(variable, dataset.CaseCount());
            });
    }
}

} // namespace

// The fatal handler prints and aborts, so that a fatal report becomes a crash libFuzzer keeps. The
// atexit hook removes the input file when the process ends.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Shell::SetFatalHandler([](const std::string& text) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::abort();
    });
    std::atexit([] { ::unlink(InputPath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An input that cannot be written to the file is skipped.
    if (!WriteInput(data, size))
        return 0;
    FileUtils::TFileName file(InputPath());
    Try([&] {
        // The main window's checks, in its order. The status and version are
        // asked of one open file: the file-name forms open it once more each
        // and read the same bytes the same way.
        if (!FileUtils::FileExists(file) || Dravono::IsStudyOpen(file, true))
            return;
        {
            // The probe lives in its own block, so it is destroyed before the study opens the same
            // file.
            FileUtils::TFile probe(file, FileUtils::READ, FileUtils::SHARE_READ);
            if (!Dravono::IsStudy(probe) || Dravono::GetStudyStatus(probe) == Dravono::STATUS_INVALID ||
                !Dravono::CompatibleStudyVersion(probe))
                return;
        }
        Dravono::TStudy study(file, true);
        // Reached only when every check passes, as in the main window.
        ReadEverything(study);
    });
    return 0;
}
