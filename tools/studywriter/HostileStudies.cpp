#include "studywriter/HostileStudies.h"

#include "studywriter/Fixtures.h"
#include "studywriter/Kinds.h"
#include "studywriter/Resources.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace StudyWriter {

namespace {

std::uint32_t Scaled(std::uint32_t full, double scale, std::uint32_t least) {
    return std::max(least, static_cast<std::uint32_t>(full * scale));
}

std::string DeepText(std::uint32_t depth) {
    std::string text = "<StudyDesc>";
    text.reserve(depth * 7 + 32);
    for (std::uint32_t i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    for (std::uint32_t i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</StudyDesc>";
}

// Definition i holds definition next(i) once per entry of copies; the top
// level holds definition 0.
TVarGroups GroupGraph(std::uint32_t count, int copies, bool closeLoop) {
    TVarGroups groups;
    for (std::uint32_t i = 0; i < count; ++i) {
        TVarGroupDef def;
        def.ID = "G" + std::to_string(i);
        def.Label = "Group " + std::to_string(i);
        def.Vars = {"1", "2"};
        if (i + 1 < count || closeLoop)
            def.Groups.assign(static_cast<std::size_t>(copies), "G" + std::to_string((i + 1) % count));
        groups.Defs.push_back(std::move(def));
    }
    groups.Groups = {"G0"};
    return groups;
}

TExternalResources ResourceGraph(std::uint32_t count, int copies, bool closeLoop) {
    TExternalResources resources = SmallStudyResources();
    for (std::uint32_t i = 0; i < count; ++i) {
        TExtResGroupDef def;
        def.ID = "R" + std::to_string(i);
        def.Label = "Resources " + std::to_string(i);
        def.Resources = {"q"};
        if (i + 1 < count || closeLoop)
            def.Groups.assign(static_cast<std::size_t>(copies), "R" + std::to_string((i + 1) % count));
        resources.GroupDefs.push_back(std::move(def));
    }
    resources.Groups.push_back("R0");
    return resources;
}

TStudy NoDataCases(std::uint32_t caseCount) {
    TStudy study = SmallStudy();
    study.Datasets.resize(1);
    TDataset& dataset = study.Datasets[0];
    dataset.CaseCount = caseCount;
    dataset.CaseCapacity = -1;
    for (auto& variable : dataset.Variables)
        if (auto* numeric = dynamic_cast<TNumericVariable*>(variable.get()))
            numeric->DataType = 0;
    dataset.Variables.erase(std::remove_if(dataset.Variables.begin(), dataset.Variables.end(),
                                           [](const std::shared_ptr<AVariable>& variable) {
                                               return variable->Kind() != 0;
                                           }),
                            dataset.Variables.end());
    return study;
}

// The variables of LargeStudy renumbered r + k x 107,897, r running through
// as few values as the 32-bit IDs allow: 107,897 is the bucket count of an
// unseeded hash table of 100,000 integers, which would put all of them in a
// handful of buckets.
TStudy CollidingIDs(std::uint32_t varCount) {
    constexpr std::uint32_t stride = 107897;
    const std::uint32_t residues = (varCount + 19902) / 19903; // k stays below 19,903: IDs below 2^31
    TStudy study = LargeStudy(3, varCount);
    std::uint32_t i = 0;
    for (auto& variable : study.Datasets[0].Variables) {
        variable->ID = 1 + i % residues + (i / residues) * stride;
        ++i;
    }
    return study;
}

// The variables of LargeStudy (20 cases, with columns) named Name(i) for i
// from 0, each with one value label when Labelled.
TStudy NamedVariables(std::uint32_t varCount, const std::function<std::string(std::uint32_t)>& name, bool labelled) {
    TStudy study = LargeStudy(20, varCount, true);
    const TBlock label = XmlBlock(R"(<Categories><Category Value="1" Label="Yes"/></Categories>)");
    std::uint32_t i = 0;
    for (auto& variable : study.Datasets[0].Variables) {
        const std::string text = name(i++);
        variable->Name = std::u16string(text.begin(), text.end());
        if (labelled)
            variable->Categories = label;
    }
    return study;
}

// One numeric variable of 5 cases (in columns of its own) whose categories 1, 2, ..., Count form one
// chain, each the parent of the next; Closed makes the first a child of the
// last, so that the chain is a cycle; Doubled gives the whole list twice, so
// that every category, parent and child alike, is given twice.
TStudy CategoryChain(std::uint32_t count, bool closed, bool doubled = false) {
    TStudy study = LargeStudy(5, 1, true);
    std::string list;
    list.reserve(count * 64u);
    for (std::uint32_t k = 1; k <= count; ++k) {
        list += "<Category Value=\"" + std::to_string(k) + "\" Label=\"Stufe " + std::to_string(k) +
                " \xE2\x80\x93 \xC3\xBC\"";
        if (k > 1 || closed)
            list += " Parent=\"" + std::to_string(k > 1 ? k - 1 : count) + "\"";
        list += "/>";
    }
    study.Datasets[0].Variables[0]->Categories =
        XmlBlock("<Categories>" + list + (doubled ? list : std::string()) + "</Categories>");
    return study;
}

std::string Numbered(const char* format, std::uint32_t i) {
    char name[40];
    std::snprintf(name, sizeof name, format, i);
    return name;
}

} // namespace

const std::vector<std::string>& HostileKinds() {
    static const std::vector<std::string> kinds = {
        "deep-xml",       "shared-groups",  "shared-resources", "chain",         "many-cases",
        "too-many-cases", "many-variables", "big-docs",         "colliding-ids", "meeting-names",
        "plain-names",    "labelled-names", "category-chain",   "category-cycle", "category-doubled-chain"};
    return kinds;
}

std::string MeetingName(std::uint32_t i) {
    std::string name;
    for (std::uint32_t j = 0; j < 16; ++j) {
        if (j > 0)
            name += (i >> (j - 1)) & 1 ? '.' : '_';
        name += static_cast<char>(((i >> j) & 1 ? 'A' : 'a') + j);
    }
    return name;
}

TStudy HostileStudy(const std::string& kind, double scale) {
    if (kind == "deep-xml") {
        TStudy study = SmallStudy();
        study.StudyDescription = TBlock::CompressedText("<?xml version='1.0'?>" + DeepText(Scaled(1000000, scale, 64)));
        return study;
    }
    if (kind == "shared-groups" || kind == "chain") {
        const bool chain = kind == "chain";
        TStudy study = StudyWithResources();
        std::uint32_t count = chain ? Scaled(5000, scale, 8) : Scaled(26, scale, 4);
        study.VarGroups = VarGroupsBlock(GroupGraph(count, chain ? 1 : 2, chain));
        if (chain)
            SetExternalResources(study, ResourceGraph(count, 1, true));
        return study;
    }
    if (kind == "shared-resources") {
        TStudy study = StudyWithResources();
        SetExternalResources(study, ResourceGraph(Scaled(26, scale, 4), 2, false));
        return study;
    }
    if (kind == "many-cases")
        return NoDataCases(2147483647u);
    if (kind == "too-many-cases")
        return NoDataCases(2147483648u);
    if (kind == "many-variables")
        return LargeStudy(3, Scaled(1000000, scale, 10));
    if (kind == "colliding-ids")
        return CollidingIDs(Scaled(100000, scale, 10));
    if (kind == "meeting-names")
        return NamedVariables(Scaled(20000, scale, 10), MeetingName, false);
    if (kind == "plain-names")
        return NamedVariables(
            Scaled(20000, scale, 10), [](std::uint32_t i) { return Numbered("v%07u_abcdefghijklmnopqrstuv", i); }, false);
    if (kind == "labelled-names")
        return NamedVariables(
            Scaled(20000, scale, 10), [](std::uint32_t i) { return Numbered("item%06u_answer", i); }, true);
    if (kind == "category-chain" || kind == "category-cycle")
        return CategoryChain(Scaled(100000, scale, 8), kind == "category-cycle");
    if (kind == "category-doubled-chain")
        return CategoryChain(Scaled(10000, scale, 8), false, true);
    if (kind == "big-docs") {
        // Nearly one letter only compresses to an eighth, so the file stays
        // small while the text that it unpacks to is large.
        std::uint32_t words = Scaled(500000000 / 16, scale, 16);
        std::string text = "<?xml version='1.0'?><StudyDesc><Citation><TitleStatement><Title>";
        text.reserve(words * 16u + 256);
        for (std::uint32_t i = 0; i < words; ++i)
            text += "aaaaaaaaaaaaaaa ";
        text += "</Title></TitleStatement></Citation></StudyDesc>";
        TStudy study = SmallStudy();
        study.StudyDescription = TBlock::CompressedText(text);
        return study;
    }
    throw EWriterError(EXCEPTION_INFO("HostileStudy", "Unknown kind of study \"" + kind + "\"."));
}

} // namespace StudyWriter
