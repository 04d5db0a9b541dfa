#include "ddi/sections/DataDscr.h"

#include "ddi/sections/CaseWeights.h"
#include "ddi/sections/Var.h"
#include "ddi/sections/VarGrp.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/StatisticsOptions.h"
#include "study/variables/Variable.h"

namespace DDI {

namespace {

std::set<int> DocumentVariableIDs(const Dravono::TStudy& study) {
    std::set<int> ids;
    for (int d = 0; d < study.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        for (int v = 0; v < dataset.VarCount(); ++v)
            ids.insert(dataset.GetVarAtIndex(v).GetID());
    }
    return ids;
}

bool AsksForWeightedFigures(const Dravono::TStatisticsOptions& options) {
    return options.GetWeighted() || options.GetMeanWeighted() || options.GetStdDevWeighted();
}

// Consecutive variables with the same weight variables share one computation
// of the case weights.
void WriteDatasetVars(XML::TElement& dataDscr, const Dravono::TDataset& dataset, const TVarContext& context) {
    std::vector<double> weights;
    std::set<int> weightsOf;
    for (int v = 0; v < dataset.VarCount(); ++v) {
        const Dravono::TVariable& variable = dataset.GetVarAtIndex(v);
        const std::set<int> weighting = variable.GetWeighting();
        const std::vector<double>* caseWeights = nullptr;
        if (!weighting.empty() && AsksForWeightedFigures(variable.GetStatisticsOptions())) {
            if (weighting != weightsOf) {
                GetWeights(dataset, weighting, weights);
                weightsOf = weighting;
            }
            caseWeights = &weights;
        }
        WriteVar(dataDscr, dataset, v, caseWeights, context);
    }
}

} // namespace

void WriteDataDscr(const Dravono::TStudy& study, const TParams& params, XML::TElement& codeBook) {
    XML::TElement* dataDscr = codeBook.AddElement("dataDscr");
    const std::set<int> variableIDs = DocumentVariableIDs(study);
    WriteVarGroups(*dataDscr, study.GetVarGroups(), variableIDs);
    const TVarContext context{params, variableIDs};
    for (int d = 0; d < study.DatasetCount(); ++d)
        WriteDatasetVars(*dataDscr, study.GetDatasetAtIndex(d), context);
}

} // namespace DDI
