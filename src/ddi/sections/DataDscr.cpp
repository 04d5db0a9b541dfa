#include "ddi/sections/DataDscr.h"

#include "ddi/sections/Var.h"
#include "ddi/sections/VarGrp.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/Study.h"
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

void WriteDatasetVars(XML::TElement& dataDscr, const Dravono::TDataset& dataset, const TVarContext& context) {
    for (int v = 0; v < dataset.VarCount(); ++v)
        WriteVar(dataDscr, dataset, v, context);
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
