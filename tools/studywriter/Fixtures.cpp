/*
 * Builds the ready-made studies of the tools: a large synthetic study, a small two-dataset study
 * and the seed corpus. The large study's values come from a formula instead of stored vectors. The
 * small study has documentation blocks and both template documents. The seed corpus writes these
 * studies, variants with altered header fields or every data type, and scaled-down hostile studies
 * into one folder. Local helpers make a numeric variable from a vector of values and an XML block
 * of at most one child element.
 */
#include "studywriter/Fixtures.h"
#include "studywriter/HostileStudies.h"

#include "foundation/XmlElement.h"
#include "studywriter/Resources.h"
#include "studywriter/TemplatesDocument.h"

namespace StudyWriter {

TStudy LargeStudy(std::uint32_t caseCount, std::uint32_t varCount, bool columns) {
    TStudy study;
    TDataset& dataset = study.Datasets.emplace_back();
    dataset.ID = 1;
    dataset.CaseCount = caseCount;
    for (std::uint32_t v = 1; v <= varCount; ++v) {
        std::string name = "V" + std::to_string(v);
        auto& variable = dataset.Add(std::make_shared<TNumericVariable>(v, std::u16string(name.begin(), name.end())));
        variable.DataType = 3;
        variable.Measure = 1;
        variable.Decimals = 0;
        variable.Minimum = 1;
        variable.Maximum = 200;
        // Each value is computed on demand, so no vector of caseCount values is kept: (i*31 + v*7)
        // mod 200 + 1 lies in 1 to 200, e.g. case 0 of V1 gives 8 and case 1 gives 39. v is
        // captured by value so each variable keeps its own offset.
        variable.Values = [v](std::uint32_t i) { return static_cast<double>((i * 31u + v * 7u) % 200u + 1u); };
        if (columns) {
            // Three columns per variable without gaps: V1 takes 1 to 3, V2 4 to 6.
            variable.StartColumn = 1 + 3 * (v - 1);
            variable.Width = 3;
        }
    }
    return study;
}

} // namespace StudyWriter

namespace StudyWriter {

namespace {

std::shared_ptr<TNumericVariable> Numeric(std::uint32_t id, const std::u16string& name, std::uint8_t dataType,
                                          std::vector<double> values) {
    auto variable = std::make_shared<TNumericVariable>(id, name);
    variable->DataType = dataType;
    variable->SetValues(std::move(values));
    return variable;
}

// An empty child name leaves the element empty, as for OtherMaterials; otherwise it gets one child
// holding text.
TBlock XmlBlock(const std::string& name, const std::string& child = "", const std::string& text = "") {
    XML::TElement element(name);
    if (!child.empty())
        element.AddElement(child, text);
    return TBlock::Xml(element);
}

} // namespace

TStudy SmallStudy() {
    TStudy study;
    study.DocumentDescription = XmlBlock("DocDesc", "Notes", "Documentation of the survey");
    study.StudyDescription = XmlBlock("StudyDesc", "Abstract", "A small survey");
    study.OtherMaterials = XmlBlock("OtherMaterials");

    TDataset& people = study.Datasets.emplace_back();
    people.ID = 1;
    people.CaseCount = 5;
    people.FileDescription = XmlBlock("FileDesc", "FileName", "people");
    auto& age = people.Add(Numeric(1, u"age", 3, {34, 51, SysMissing, 19, 70}));
    age.Label = "Age in years";
    age.Decimals = 0;
    age.Measure = 3;
    age.Minimum = 19;
    age.Maximum = 70;
    age.Missing[0] = {MISSING_DISCRETE, 99};
    auto& sex = people.Add(Numeric(2, u"sex", 2, {1, 2, 2, 1, SysMissing}));
    sex.Label = "Sex";
    sex.Measure = 1;
    auto& income = people.Add(Numeric(3, u"income", 10, {1200.5, 0, -3.25, SysMissing, 1e9}));
    income.Decimals = 2;
    income.Missing[0] = {MISSING_INTERVAL, -99};
    income.Missing[1] = {MISSING_INTERVAL, -1};
    auto& weight = people.Add(Numeric(4, u"weight", 5, {1, 2, 3, 4, 5}));
    weight.Offset = -2;

    TDataset& households = study.Datasets.emplace_back();
    households.ID = 2;
    households.CaseCount = 2;
    households.FileDescription = XmlBlock("FileDesc", "FileName", "households");
    households.Add(Numeric(10, u"size", 9, {3, 1}));

    AddTemplates(study);
    AddResDescTemplates(study);
    return study;
}

void WriteSeedCorpus(const std::string& folder) {
    // Each seed file goes into folder, named after its case and given the corpus file extension.
    auto path = [&](const std::string& name) { return folder + "/" + name + ".Dravono"; };
    Write(TStudy{}, path("empty"));
    Write(SmallStudy(), path("small"));
    Write(StudyWithResources(), path("resources"));
    Write(VariableKindsStudy(), path("variables"));

    // A copy of the small study whose header fields are overwritten with these values, giving the
    // corpus a variant that differs only in its header.
    TStudy shortRecords = SmallStudy();
    shortRecords.Header.DatasetRecordSize = 22;
    shortRecords.Header.Status = 5;
    Write(shortRecords, path("short-records"));

    TStudy wide;
    TDataset& dataset = wide.Datasets.emplace_back();
    dataset.CaseCount = 3;
    dataset.CaseCapacity = 10;
    dataset.VarRecordSize = 200;
    dataset.ExtendedInfo = XmlBlock("ExtDatasetInfo");
    // In columns of their own, so that the fixed-column exports take them too.
    std::uint32_t column = 1;
    // Data types 0 and 2 to 10 give ten variables with IDs 100 and 102 to 110. Each takes two
    // columns, so t0 takes columns 1 to 2 and t10 ends at column 20.
    for (std::uint8_t type = 0; type <= 10; ++type) {
        if (type == 1)
            continue;
        std::string name = "t" + std::to_string(type);
        auto& variable =
            dataset.Add(Numeric(100 + type, std::u16string(name.begin(), name.end()), type, {1, 0, SysMissing}));
        variable.StartColumn = column;
        variable.Width = 2;
        column += 2;
    }
    // Empty collections, as a study without groups or resources stores them.
    wide.VarGroups = XmlBlock("VarGroups", "VarGroupDefs");
    wide.ExternalResources = XmlBlock("ExternalResources");
    Write(wide, path("data-types"));

    // The hostile shapes, small enough for a seed.
    const auto seedScale = [](const std::string& kind) {
        if (kind == "deep-xml" || kind == "chain")
            return 0.05;
        if (kind == "many-variables" || kind == "colliding-ids" || kind.ends_with("-names") ||
            kind.starts_with("category-"))
            return 0.001;
        return kind == "big-docs" ? 0.0001 : 1.0;
    };
    for (const std::string& kind : HostileKinds())
        Write(HostileStudy(kind, seedScale(kind)), path("hostile-" + kind));
}

} // namespace StudyWriter
