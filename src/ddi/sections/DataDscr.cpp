/*
 * Streams the "dataDscr" section through the sink. It opens the section, writes and flushes the
 * variable groups, then writes the variables one at a time, dataset after dataset, and closes the
 * section.
 */
#include "ddi/sections/DataDscr.h"

#include "ddi/CodeBookSink.h"
#include "ddi/sections/Var.h"
#include "ddi/sections/VarGrp.h"
#include "foundation/StopRequest.h"
#include "foundation/XmlElement.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/Variable.h"

namespace DDI {

namespace {

// Collects the ID of every variable in every dataset. The set drops duplicate IDs, and groups and
// variables use it to refer only to variables that the document contains.
std::set<int> DocumentVariableIDs(const Dravono::TStudy& study) {
    std::set<int> ids;
    for (int d = 0; d < study.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        for (int v = 0; v < dataset.VarCount(); ++v) {
            // The first access reads the variable from the study file.
            Shell::CheckStop();
            ids.insert(dataset.GetVarAtIndex(v).GetID());
        }
    }
    return ids;
}

} // namespace

void WriteDataDscr(const Dravono::TStudy& study, const TParams& params, ACodeBookSink& sink) {
    sink.Open(std::make_unique<XML::TElement>("dataDscr"));
    // The IDs must be known before the groups are written, because the groups are checked against
    // them.
    const std::set<int> variableIDs = DocumentVariableIDs(study);
    WriteVarGroups(sink.Current(), study.GetVarGroups(), variableIDs);
    // The groups are flushed before any variable, so they come first in the written section.
    sink.Flush();
    const TVarContext context{params, variableIDs};
    for (int d = 0; d < study.DatasetCount(); ++d) {
        const Dravono::TDataset& dataset = study.GetDatasetAtIndex(d);
        for (int v = 0; v < dataset.VarCount(); ++v) {
            // Checking between variables lets a stop request end the export partway through a
            // large study.
            Shell::CheckStop();
            WriteVar(sink, dataset, v, context);
        }
    }
    sink.Close();
}

} // namespace DDI
