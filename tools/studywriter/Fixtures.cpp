#include "studywriter/Fixtures.h"

namespace StudyWriter {

TStudy LargeStudy(std::uint32_t caseCount, std::uint32_t varCount) {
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
        variable.Values = [v](std::uint32_t i) { return static_cast<double>((i * 31u + v * 7u) % 200u + 1u); };
    }
    return study;
}

} // namespace StudyWriter
