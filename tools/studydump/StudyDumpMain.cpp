// study-dump: opens a study as the reader does and prints it as JSON.
//
//   study-dump [--cases N] [--docs] [--stats] [--grid N] FILE
//   study-dump --pages DIR FILE
//
// Every variable is printed with every field of its kind. --cases N adds the
// values of the first N cases of each variable (all of them when the dataset
// has fewer); --docs adds the documentation of the study, its datasets and
// its variables; --stats adds the figures of each variable's statistics page;
// --grid N adds the texts of each variable's column in the reader's data grid
// for the first N cases (see DumpGrid.h).
// --pages DIR writes the HTML pages of the study into DIR in place of the
// JSON (see DumpPages.h).
//
// The file goes through the reader's checks first (exists, not in use, is a
// study, status not INVALID, compatible version) and is then opened read-only
// through Dravono::TStudy. A refused file prints the reader's message on
// standard error and exits with code 2, with nothing on standard output, also
// when the study fails while the dump is under way; wrong arguments exit with
// code 1.

#include "export/staging/PrivateFolder.h"
#include "foundation/DataBuffer.h"
#include "foundation/FileName.h"
#include "foundation/FileUtils.h"
#include "foundation/SafePointer.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlWriter.h"
#include "study/Dataset.h"
#include "study/OpenChecks.h"
#include "study/Study.h"
#include "study/StudyImpl.h"
#include "study/variables/Variable.h"
#include "studydump/DumpGrid.h"
#include "studydump/DumpPages.h"
#include "studydump/DumpStatistics.h"
#include "studydump/DumpVariable.h"
#include "studydump/Json.h"
#include "studydump/OutputSpool.h"
#include "templates/StudyReading.h"
#include "views/statistics/BufferedStatistics.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

using StudyDump::TJsonWriter;

struct TOptions {
    std::string File;
    long Cases = 0;
    long Grid = -1;
    bool Docs = false;
    std::string Pages;
    bool Stats = false;
};

int Usage() {
    std::fputs("usage: study-dump [--cases N] [--docs] [--stats] [--grid N] FILE\n"
               "       study-dump --pages DIR FILE\n"
               "Prints a study file as JSON: its header, datasets and every field of every variable.\n"
               "  --cases N  also print the values of the first N cases of every variable\n"
               "             (numbers, null for system-missing, texts, dates as YYYY, YYYY-MM or YYYY-MM-DD)\n"
               "  --docs     also print the documentation of the study, its datasets and variables\n"
               "  --stats    also print the statistics of every variable: counts, minimum, maximum,\n"
               "             mean and standard deviation, plain and weighted, and its frequency table\n"
               "  --grid N   also print the texts the reader's data grid shows for the first N cases\n"
               "             of every variable, with value labels off and on, and their alignments\n"
               "  --pages DIR  write every page the reader shows for the study as an HTML file into DIR,\n"
               "             with index.json naming the tree node and tab of each page (no JSON is printed)\n"
               "Exit code 0 on success, 1 on wrong arguments, 2 when the study is refused or cannot be read.\n",
               stderr);
    return 1;
}

bool ParseArguments(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--docs") {
            options.Docs = true;
        } else if (argument == "--pages" && i + 1 < argc && options.Pages.empty()) {
            options.Pages = argv[++i];
            if (options.Pages.empty())
                return false;
        } else if (argument == "--stats") {
            options.Stats = true;
        } else if ((argument == "--cases" || argument == "--grid") && i + 1 < argc) {
            long& count = argument == "--cases" ? options.Cases : options.Grid;
            char* end = nullptr;
            errno = 0;
            count = std::strtol(argv[++i], &end, 10);
            if (errno || *end || end == argv[i] || count < 0)
                return false;
        } else if (!argument.empty() && argument[0] != '-' && options.File.empty()) {
            options.File = argument;
        } else {
            return false;
        }
    }
    return !options.File.empty();
}


std::string XmlText(const XML::TElement& element) {
    std::ostringstream text;
    text << element;
    return text.str();
}

// The dataset's name: the file name of its file description.
std::string DatasetName(const Dravono::TDataset& dataset) {
    const XML::TElement* description = dataset.GetFileDescriptionElement();
    if (!description || !description->HasElement("FileName"))
        return "";
    return description->GetElement("FileName")->GetText().GetValue();
}

// Hands the text written so far to the spool.
void Hold(TJsonWriter& json, StudyDump::TOutputSpool& spool) {
    if (!spool.Append(json.TakeText()))
        throw std::runtime_error(spool.FailureText());
}

// The whole JSON text goes into the spool; nothing is written out here.
void Dump(Memory::TSafePointer<Dravono::TStudy> pointer, const TOptions& options, StudyDump::TOutputSpool& spool) {
    const Dravono::TStudy& study = *pointer;
    // The statistics come from a cache of the study, as in the reader.
    BufferedStatistics::TBufferedStatistics cache{Memory::TShared<Progress::TProgress>()};
    TJsonWriter json;
    json.BeginObject();
    json.Key("file");
    json.String(study.GetFileName().GetFullName());
    {
        auto header = Dravono::ReadStudyHeader(study.GetImpl().GetFile());
        json.Key("header");
        json.BeginObject();
        json.Key("version");
        json.Integer(header->Read_uint32(0));
        json.Key("readerVersion");
        json.Integer(header->Read_uint32(4));
        json.Key("status");
        json.Integer(Dravono::GetStudyStatus(study.GetImpl().GetFile()));
        json.Key("datasetCount");
        json.Integer(study.DatasetCount());
        json.EndObject();
    }
    json.Key("datasets");
    json.BeginArray();
    for (int d = 0; d < study.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        json.BeginObject();
        json.Key("id");
        json.Integer(dataset.GetID());
        json.Key("name");
        json.String(DatasetName(dataset));
        json.Key("caseCount");
        json.Integer(dataset.CaseCount());
        json.Key("variableCount");
        json.Integer(dataset.VarCount());
        json.Key("variables");
        json.BeginArray();
        for (int v = 0; v < dataset.VarCount(); ++v) {
            const Dravono::TVariable& variable = dataset.GetVarAtIndex(v);
            std::function<void(TJsonWriter&)> extra;
            if (options.Stats || options.Grid >= 0)
                extra = [&](TJsonWriter& out) {
                    if (options.Stats)
                        StudyDump::DumpStatistics(out, pointer, cache, variable);
                    if (options.Grid >= 0)
                        StudyDump::DumpGrid(out, dataset, v, options.Grid);
                };
            StudyDump::DumpVariable(json, variable, options.Cases, options.Docs, extra);
            // Held as it goes: memory follows one variable, not the study.
            Hold(json, spool);
        }
        json.EndArray();
        if (options.Docs) {
            json.Key("documentation");
            json.BeginObject();
            if (const XML::TElement* element = dataset.GetFileDescriptionElement()) {
                json.Key("FileDesc");
                json.String(XmlText(*element));
            }
            if (const XML::TElement* element = dataset.GetExtendedInfoElement()) {
                json.Key("ExtDatasetInfo");
                json.String(XmlText(*element));
            }
            json.EndObject();
        }
        json.EndObject();
    }
    json.EndArray();
    if (options.Docs) {
        const struct {
            Dravono::TStudyPart Part;
            const char* Name;
        } parts[] = {
            {Dravono::PART_DOCUMENT_DESCRIPTION, "DocDesc"},
            {Dravono::PART_STUDY_DESCRIPTION, "StudyDesc"},
            {Dravono::PART_OTHER_MATERIALS, "OtherMaterials"},
            {Dravono::PART_VAR_GROUPS, "VarGroups"},
            {Dravono::PART_EXTERNAL_RESOURCES, "ExternalResources"},
        };
        json.Key("documentation");
        json.BeginObject();
        for (const auto& part : parts) {
            if (const XML::TElement* element = study.GetPartElement(part.Part)) {
                json.Key(part.Name);
                json.String(XmlText(*element));
            }
        }
        json.EndObject();
    }
    json.EndObject();
    Hold(json, spool);
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    try {
        FileUtils::TFileName file(options.File);
        std::string refusal = Dravono::CheckStudyBeforeOpening(file);
        if (!refusal.empty()) {
            std::fprintf(stderr, "%s\n", refusal.c_str());
            return 2;
        }
        if (!options.Pages.empty()) {
            // An interrupted dump leaves neither its private folder nor a mix of pages.
            DatasetIO::InstallStagingCleanup();
            Templates::ReadWholeStudy(file);
            std::string warning;
            std::string failure = StudyDump::DumpPages(file, options.Pages, warning);
            if (failure.empty()) {
                if (!warning.empty())
                    std::fprintf(stderr, "%s\n", warning.c_str());
                return 0;
            }
            std::fprintf(stderr, "%s\n", failure.c_str());
            return 2;
        }
        // Read as completely as the reader reads it before anything is written.
        Templates::TReadStudy read = Templates::ReadWholeStudy(file);
        Memory::TSafePointer<Dravono::TStudy> study;
        study.SetPointer(read.Study.release());
        // Standard output gets the dump only once it is whole: a study that
        // fails half-way leaves it empty.
        StudyDump::TOutputSpool spool;
        Dump(study, options, spool);
        if (spool.WriteOut(stdout))
            return 0;
        if (spool.Error())
            std::fprintf(stderr, "%s\n", spool.FailureText().c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fputs("Not enough memory to dump the study.\n", stderr);
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
}
