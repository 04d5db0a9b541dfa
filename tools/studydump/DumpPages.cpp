/*
 * Walks a study in the order of the reader's tree and writes one HTML file per tree node and tab,
 * plus index.json. WritePages opens the study, and ReadInputs gathers the statistics cache, the
 * template registries, the templates and their catalogues into one TInputs. The Add functions then
 * append pages to a single TPageWriter in a fixed order, and that order becomes the order of the
 * index. DumpPages decides where the pages are written. If the folder exists, they go in through
 * WriteStaged. If it does not, they go into a private folder beside it, which is then moved into
 * place without replacing anything.
 */
#include "studydump/DumpPages.h"

#include "export/entry/StagedExport.h"
#include "export/staging/StagedOutput.h"
#include "foundation/FileUtils.h"
#include "foundation/Process.h"
#include "foundation/Progress.h"
#include "foundation/SafePointer.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/docs/FileDescription.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "study/docs/StudyDescription.h"
#include "study/resources/ExternalResources.h"
#include "study/variables/VarGroups.h"
#include "study/variables/Variable.h"
#include "studydump/Json.h"
#include "templates/TemplateEditItems.h"
#include "templates/TemplateIO.h"
#include "templates/TemplateItemsDescIO.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplateIO.h"
#include "templates/resdesc/ResDescTemplateItemsDescIO.h"
#include "templates/resdesc/ResDescTemplates.h"
#include "views/DatasetPages.h"
#include "views/DocumentationPages.h"
#include "views/FileDescriptionPages.h"
#include "views/OtherMaterialsPages.h"
#include "views/ResourceDescriptionPages.h"
#include "views/VariablePages.h"
#include "views/statistics/BufferedStatistics.h"
#include "views/statistics/StatisticsPreview.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

namespace StudyDump {

namespace {

using TPath = std::vector<std::string>;

// The pages in the order of the study tree, each with its tree node and tab.
class TPageWriter {
public:
    // Writes into Folder the pages that will stand in Published; messages name them there.
    TPageWriter(std::string folder, std::string published)
        : MFolder(std::move(folder)), MPublished(std::move(published)) {}

    // The page's name comes from its position, so the first page is page-0001.html and the twelfth
    // is page-0012.html. The file is written before its entry is recorded, so a page whose write
    // throws never appears in the index.
    void Add(const TPath& node, const std::string& tab, const std::string& page) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%04zu.html", MIndex.size() + 1);
        Write(name, page);
        MIndex.push_back({name, node, tab});
    }

    // Each entry becomes {"file", "node", "tab"} in the order the pages were added. A node's own
    // page has an empty tab.
    void WriteIndex() {
        TJsonWriter json;
        json.BeginArray();
        for (const TEntry& entry : MIndex) {
            json.BeginObject();
            json.Key("file");
            json.String(entry.File);
            json.Key("node");
            json.BeginArray();
            for (const std::string& caption : entry.Node)
                json.String(caption);
            json.EndArray();
            json.Key("tab");
            json.String(entry.Tab);
            json.EndObject();
        }
        json.EndArray();
        Write("index.json", json.Text() + "\n");
    }

private:
    // WriteWholeFile returns a nonzero error code on failure. The message names the published path
    // rather than MFolder, so the user sees where the page was meant to end up.
    void Write(const std::string& name, const std::string& bytes) {
        if (int error = FileUtils::WriteWholeFile(MFolder + "/" + name, bytes))
            throw std::runtime_error("Cannot write \"" + MPublished + "/" + name +
                                     "\": " + FileUtils::WriteFailureCause(error));
    }

    struct TEntry {
        std::string File;
        TPath Node;
        std::string Tab;
    };
    std::string MFolder;
    std::string MPublished;
    // Its size also numbers the next page that Add writes.
    std::vector<TEntry> MIndex;
};

// Takes the path by value, so the caller's path is unchanged; Child({"Datasets", "d"},
// "Variables") gives {"Datasets", "d", "Variables"}.
TPath Child(TPath path, const std::string& caption) {
    path.push_back(caption);
    return path;
}


// For example, index 0, name "age" and label "Age in years" give "V1 - age - Age in years"; with
// no label the result is "V1 - age".
std::string VariableCaption(const Dravono::TVariable& var) {
    std::string caption = "V" + std::to_string(var.GetIndex() + 1) + " - " + var.GetName().GetValue();
    if (!var.GetLabel().IsEmpty())
        caption += " - " + var.GetLabel().GetValue();
    return caption;
}

std::string MaterialCaption(const Dravono::TOtherMaterial& material) {
    std::string title = material.GetTitle().GetValue();
    return title.empty() ? "No Title" : title;
}

// Templates and ResDescTemplates are null when the study has no templates or an empty set. Their
// catalogues are read only when the templates exist, so every user checks the template pointer
// before dereferencing a catalogue.
struct TInputs {
    Views::TStudyPointer Study;
    std::unique_ptr<BufferedStatistics::TBufferedStatistics> Statistics;
    std::unique_ptr<Templates::TItemEditManager> Registry;
    std::unique_ptr<Templates::TTemplates> Templates;
    std::unique_ptr<Templates::TTemplateItemsDesc> Catalogue;
    std::unique_ptr<ResDescTemplates::TItemEditManager> ResDescRegistry;
    std::unique_ptr<ResDescTemplates::TTemplates> ResDescTemplates;
    std::unique_ptr<ResDescTemplates::TTemplateItemsDesc> ResDescCatalogue;
};

void AddSection(TPageWriter& pages, const TInputs& in, const Templates::TTabGroup& group,
                const std::string& caption) {
    // A tab counts only if it has items and the study has content for it. When no tab counts, even
    // the section's own page is left out.
    TPath node{caption};
    std::vector<int> tabs;
    for (int i = 0; i < group.TabCount(); ++i)
        if (group.Tab(i).ItemCount() > 0 && Views::HasTabContent(in.Study, group.Tab(i), *in.Registry))
            tabs.push_back(i);
    if (tabs.empty())
        return;
    pages.Add(node, "", Views::GetTabGroupAsHTML(in.Study, group, *in.Catalogue, *in.Registry));
    for (int i : tabs) {
        std::string name = group.Tab(i).GetName().GetValue();
        pages.Add(Child(node, name), name,
                  Views::GetTabAsHTML(in.Study, group, i, *in.Catalogue, *in.Registry));
    }
}

void AddMaterials(TPageWriter& pages, const TPath& node, const Dravono::TOtherMaterials& list) {
    // A list without content adds no page. Otherwise the list page comes first, then one child
    // node per material, captioned by its title.
    if (!list.HasContent())
        return;
    pages.Add(node, "", Views::GetOtherMaterialsAsHTML(list));
    for (int i = 0; i < list.Count(); ++i)
        pages.Add(Child(node, MaterialCaption(list.Get(i))), "", Views::GetOtherMaterialAsHTML(list.Get(i)));
}

void AddOtherStudyMaterials(TPageWriter& pages, const TInputs& in) {
    const Dravono::TOtherStudyMaterials& materials = in.Study->GetStudyDescription().GetOtherStudyMaterials();
    if (!materials.HasContent())
        return;
    TPath node{"Other Study Materials"};
    pages.Add(node, "", Views::GetOtherStudyMaterialsAsHTML(materials));
    AddMaterials(pages, Child(node, "Related Materials"), materials.GetRelatedMaterials());
    AddMaterials(pages, Child(node, "Related Studies"), materials.GetRelatedStudies());
    AddMaterials(pages, Child(node, "Related Publications"), materials.GetRelatedPublications());
    AddMaterials(pages, Child(node, "References"), materials.GetReferences());
}

void AddFileDescription(TPageWriter& pages, const TInputs& in, const TPath& datasetNode, int datasetID) {
    // Without templates there is no file description page. With them, the first template's
    // file-description group is used, with the same tab filtering as AddSection.
    if (!in.Templates)
        return;
    const Templates::TTabGroup& group = in.Templates->Template(0).FileDesc();
    std::vector<int> tabs;
    for (int i = 0; i < group.TabCount(); ++i)
        if (group.Tab(i).ItemCount() > 0 &&
            Views::HasFileDescTabContent(in.Study, datasetID, group.Tab(i), *in.Registry))
            tabs.push_back(i);
    if (tabs.empty())
        return;
    TPath node = Child(datasetNode, "File Description");
    pages.Add(node, "", Views::GetFileDescAsHTML(in.Study, datasetID, *in.Templates, *in.Catalogue, *in.Registry));
    for (int i : tabs) {
        std::string name = group.Tab(i).GetName().GetValue();
        pages.Add(Child(node, name), name,
                  Views::GetFileDescTabAsHTML(in.Study, datasetID, i, *in.Templates, *in.Catalogue, *in.Registry));
    }
}

// The three tabs share one node. Documentation is added only when templates exist, and Statistics
// reads from the shared statistics cache.
void AddVariable(TPageWriter& pages, const TInputs& in, const TPath& node, int varID) {
    pages.Add(node, "Information", Views::GetVarInfoAsHTML(in.Study, varID));
    if (in.Templates)
        pages.Add(node, "Documentation",
                  Views::GetVarDocAsHTML(in.Study, varID, *in.Templates, *in.Catalogue, *in.Registry));
    DravonoPublisher::TDravonoStatPreview preview;
    pages.Add(node, "Statistics", preview.GetFormattedStatistics(in.Study, varID, *in.Statistics));
}

void AddDatasets(TPageWriter& pages, const TInputs& in) {
    const Dravono::TStudy& study = *in.Study;
    for (int d = 0; d < study.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        // Each dataset's own page comes first, then its file description, then one node per
        // variable under "Variables".
        TPath node{"Datasets", Views::GetDatasetCaption(dataset)};
        pages.Add(node, "", Views::GetDatasetInfoAsHTML(dataset));
        AddFileDescription(pages, in, node, dataset.GetID());
        for (int v = 0; v < dataset.VarCount(); ++v) {
            const Dravono::TVariable& var = dataset.GetVarAtIndex(v);
            AddVariable(pages, in, Child(Child(node, "Variables"), VariableCaption(var)), var.GetID());
        }
    }
}

// One page per group node; a group that contains itself is shown once on its path.
void AddVarGroups(TPageWriter& pages, const TInputs& in) {
    const Dravono::TVarGroups& groups = in.Study->GetVarGroups();
    TPath path{"Variable Groups"};
    Dravono::ForEachVarGroup(groups, [&](const Dravono::TVarGroupVisit& visit) {
        // A repeated visit adds no page and leaves the path untouched.
        if (visit.Repeated)
            return;
        const Dravono::TVarGroupDef& def = *visit.Group->GetVarGroupDef();
        // Keeps the root plus the first Depth entries left by earlier visits, then appends this
        // group's label. For example, a depth-0 group gives {"Variable Groups", label}, and a
        // following depth-1 visit keeps that label and appends its own.
        path.resize(static_cast<std::size_t>(visit.Depth) + 1);
        path.push_back(def.GetLabel().GetValue());
        pages.Add(path, "", Views::GetVarGroupInfoAsHTML(def));
    });
}

void AddResource(TPageWriter& pages, const TInputs& in, const TPath& node, const Dravono::TExtResDef& def) {
    // This is only reached when ResDescTemplates is set, since AddExternalResources returns early
    // otherwise. The study's file name is passed to the resource description page.
    const ResDescTemplates::TTabGroup& group = in.ResDescTemplates->Template(0).TabGroup();
    Views::TResDescPointer description = def.GetResourceDescription();
    pages.Add(node, "",
              Views::GetResDescAsHTML(in.Study->GetFileName(), description, group, *in.ResDescCatalogue,
                                      *in.ResDescRegistry));
    for (int i = 0; i < group.TabCount(); ++i) {
        // Tabs without items, or without content in this resource's description, get no page.
        if (group.Tab(i).ItemCount() == 0 || !Views::HasTabContent(description, group.Tab(i), *in.ResDescRegistry))
            continue;
        std::string name = group.Tab(i).GetName().GetValue();
        pages.Add(Child(node, name), name,
                  Views::GetResDescTabAsHTML(description, group, i, *in.ResDescCatalogue, *in.ResDescRegistry));
    }
}

// One node per resource use and group; a group that contains itself is shown
// once on its path.
void AddExternalResources(TPageWriter& pages, const TInputs& in) {
    if (!in.ResDescTemplates)
        return;
    const Dravono::TExternalResources& resources = in.Study->GetExternalResources();
    // A study without resource definitions adds no "External Resources" node at all.
    if (resources.ExtResDefCount() == 0)
        return;
    TPath path{"External Resources"};
    Dravono::ForEachExtRes(resources, [&](const Dravono::TExtResVisit& visit) {
        if (visit.Repeated)
            return;
        // A group visit only places its label on the path for the resources below it and writes no
        // page. A resource visit writes its pages under its own label.
        path.resize(static_cast<std::size_t>(visit.Depth) + 1);
        if (visit.Group) {
            path.push_back(visit.Group->GetExtResGroupDef()->GetLabel().GetValue());
            return;
        }
        const Dravono::TExtResDef& def = *visit.Resource->GetExtResDef();
        AddResource(pages, in, Child(path, def.GetLabel().GetValue()), def);
    });
}

// Catalogue files are looked up in the program's directory, as name plus extension.
FileUtils::TFileName BesideProgram(const std::string& name, const std::string& extension) {
    FileUtils::TFileName file = GetProgramDirectory();
    file.SetName(name);
    file.SetExtension(extension);
    return file;
}

TInputs ReadInputs(Memory::TSafePointer<Dravono::TStudy>& owner) {
    TInputs in;
    in.Study = owner;
    in.Statistics = std::make_unique<BufferedStatistics::TBufferedStatistics>(
        Memory::TShared<Progress::TProgress>(new Progress::TProgress()));
    // The registry is created before the templates are read, because ReadStudyTemplates takes it.
    in.Registry.reset(Templates::CreateItemEditManager());
    in.Templates = TemplateIO::ReadStudyTemplates(*in.Study, *in.Registry);
    // An empty template set is turned into null, so later code only has to test the pointer.
    if (in.Templates && in.Templates->Count() == 0)
        in.Templates.reset();
    if (in.Templates)
        in.Catalogue = TemplateItemsDescIO::ReadItemsDesc(
            BesideProgram(TemplateItemsDescIO::CatalogueName, TemplateItemsDescIO::CatalogueExtension));
    in.ResDescRegistry.reset(ResDescTemplates::CreateItemEditManager());
    in.ResDescTemplates = ResDescTemplateIO::ReadStudyTemplates(*in.Study, *in.ResDescRegistry);
    if (in.ResDescTemplates && in.ResDescTemplates->Count() == 0)
        in.ResDescTemplates.reset();
    if (in.ResDescTemplates)
        in.ResDescCatalogue = ResDescTemplateItemsDescIO::ReadItemsDesc(BesideProgram(
            ResDescTemplateItemsDescIO::CatalogueName, ResDescTemplateItemsDescIO::CatalogueExtension));
    return in;
}

// Writes every page of the study into the folder Into, for the folder Published.
void WritePages(const FileUtils::TFileName& file, const std::string& into, const std::string& published) {
    Memory::TSafePointer<Dravono::TStudy> owner;
    owner.SetPointer(new Dravono::TStudy(file, true));
    // The groups and resources load as when the reader opens the study:
    // a study they make unreadable writes no page.
    owner->GetVarGroups();
    owner->GetExternalResources();
    TInputs in = ReadInputs(owner);
    TPageWriter pages(into, published);
    // The Document and Study Description sections exist only when templates were read.
    if (in.Templates) {
        AddSection(pages, in, in.Templates->Template(0).DocDesc(), "Document Description");
        AddSection(pages, in, in.Templates->Template(0).StudyDesc(), "Study Description");
    }
    AddOtherStudyMaterials(pages, in);
    AddDatasets(pages, in);
    AddVarGroups(pages, in);
    AddMaterials(pages, {"Other Materials"}, in.Study->GetOtherMaterials());
    AddExternalResources(pages, in);
    // The index is written after every page, so it is present only when all pages were written.
    pages.WriteIndex();
}

} // namespace

std::string DumpPages(const FileUtils::TFileName& file, const std::string& folder, std::string& warning) {
    // The pages are written into a private folder and take their place only
    // when all of them are complete: a new folder is moved into place whole,
    // into an existing one the pages move as an export's files do, all or none.
    std::error_code error;
    // The error_code overload does not throw. If the check fails, it returns false and the folder
    // is handled as missing.
    if (std::filesystem::is_directory(folder, error)) {
        try {
            // index.json is the staged target, so the pages go into the folder of its staged copy.
            // Exceptions thrown by WritePages leave WriteStaged and are caught below.
            const DatasetIO::TStagedResult result = DatasetIO::WriteStaged(
                FileUtils::TFileName(folder + "/index.json"), [&](const FileUtils::TFileName& staged, std::string&) {
                    WritePages(file, DatasetIO::FolderOf(staged), folder);
                    return true;
                });
            warning = result.Warning;
            return result.Message;
        } catch (const std::bad_alloc&) {
            return "Not enough memory to write the pages.";
        } catch (const std::exception& exception) {
            return exception.what();
        }
    }
    std::unique_ptr<DatasetIO::TPrivateFolder> staging;
    std::string failure;
    try {
        // The private folder is made in OUT's parent: "out/pages" gives "out", while "pages" gives
        // "" and so ".".
        std::string parent = std::filesystem::path(folder).lexically_normal().parent_path().string();
        staging = std::make_unique<DatasetIO::TPrivateFolder>(parent.empty() ? std::string(".") : parent);
        WritePages(file, staging->Path(), folder);
        // The pages are there to be shared: the folder takes the mode mkdir
        // gives, not the private folder's 0700, just before it takes its name.
        int moved = 0;
        if (::chmod(staging->Path().c_str(), FileUtils::NewFileMode(0777)) != 0)
            moved = errno;
        if (moved == 0)
            moved = DatasetIO::MoveNoReplace(staging->Path().c_str(), folder.c_str());
        if (moved == 0) {
            // Once the move has succeeded, the staging folder must not be removed, because it now
            // holds the published pages.
            staging->Forget();
            return "";
        }
        failure = "Cannot create the folder \"" + folder + "\": " + DatasetIO::MoveFailureCause(moved);
    } catch (const std::bad_alloc&) {
        failure = "Not enough memory to write the pages.";
    } catch (const std::exception& exception) {
        failure = exception.what();
    }
    // What a failure leaves behind is named with it.
    DatasetIO::TStagedResult result;
    result.Outcome = DatasetIO::TStagedResult::WriteFailed;
    result.Message = failure;
    // staging is null when the exception came before the private folder existed. In that case
    // there is nothing to remove, and Warning stays untouched on this path.
    if (staging)
        result.AddLeftBehind(staging->Remove());
    return result.Message;
}

} // namespace StudyDump
