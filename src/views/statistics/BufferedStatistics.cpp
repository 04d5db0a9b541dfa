#include "views/statistics/BufferedStatistics.h"

#include "foundation/FileName.h"
#include "foundation/Tracker.h"
#include "study/Dataset.h"
#include "study/Study.h"
#include "study/variables/DateVar.h"
#include "study/variables/DynamicStringVar.h"
#include "study/variables/FixedStringVar.h"
#include "study/variables/NumericVar.h"
#include "study/variables/Variable.h"
#include "views/statistics/CaseWeights.h"
#include "views/statistics/Statistics.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace BufferedStatistics {

namespace {

// The statistics of a variable with those case weights, or unweighted.
Statistics::TStatistics CalculateWeighted(const Dravono::TVariable& Variable, const std::vector<double>* Weights) {
    const Dravono::TDataset& dataset = Variable.GetDataset();
    const int index = Variable.GetIndex();
    switch (Variable.GetType()) {
    case Dravono::TVariable::FIXED_STRING:
        return Statistics::CalculateStatistics(dataset.GetFixedStringVarAtIndex(index), Weights);
    case Dravono::TVariable::DYNAMIC_STRING:
        return Statistics::CalculateStatistics(dataset.GetDynamicStringVarAtIndex(index), Weights);
    case Dravono::TVariable::DATE: return Statistics::CalculateStatistics(dataset.GetDateVarAtIndex(index), Weights);
    default: return Statistics::CalculateStatistics(dataset.GetNumericVarAtIndex(index), Weights, false);
    }
}

// The case weights of the last weighted variable computed, kept for the
// next one weighted by the same weight variables of the same dataset, so
// that study-dump --stats, and a user going from variable to variable, read
// the weight variables once: one double per case, held until other weights
// replace them or the cache goes.
class TLastWeights {
public:
    const std::vector<double>& Get(const std::string& Study, const Dravono::TDataset& Dataset,
                                   const std::set<int>& WeightVars) {
        if (!(MHeld && MStudy == Study && MDatasetID == Dataset.GetID() && MWeightVars == WeightVars)) {
            // Weights that failed half-way are no weights.
            MHeld = false;
            CalculateWeights(Dataset, WeightVars, MWeights);
            MStudy = Study;
            MDatasetID = Dataset.GetID();
            MWeightVars = WeightVars;
            MHeld = true;
        }
        return MWeights;
    }

private:
    bool MHeld = false;
    std::string MStudy;
    int MDatasetID = 0;
    std::set<int> MWeightVars;
    std::vector<double> MWeights;
};

} // namespace

class TBufferedStatisticsImpl : public TCopyProtected {
public:
    explicit TBufferedStatisticsImpl(Memory::TShared<Progress::TProgress> Progress) : MProgress(Progress) {}

    const Statistics::TStatistics& GetStatistics(const Dravono::TStudy& Study, int VarID) {
        return Buffer(Study, VarID);
    }

private:
    // The entry of the variable, computed and inserted when absent. The
    // study's entry is made first and stays, also when the computation fails.
    const Statistics::TStatistics& Buffer(const Dravono::TStudy& Study, int VarID) {
        const std::string study = Study.GetDisplayFileName().GetFullName();
        std::map<int, Statistics::TStatistics>& variables = MCache[study];
        auto entry = variables.find(VarID);
        if (entry != variables.end())
            return entry->second;
        return variables.emplace(VarID, Calculate(study, Study, VarID)).first->second;
    }

    // Weighted whenever the variable has weight variables, as
    // CalculateVariableStatistics computes it.
    Statistics::TStatistics Calculate(const std::string& StudyName, const Dravono::TStudy& Study, int VarID) {
        TRACK("TBufferedStatisticsImpl::Buffer");
        const Dravono::TVariable& variable = Study.GetVar(VarID);
        const std::set<int> weightVars = variable.GetWeighting();
        if (weightVars.empty())
            return CalculateWeighted(variable, nullptr);
        return CalculateWeighted(variable, &MLastWeights.Get(StudyName, variable.GetDataset(), weightVars));
    }

    Memory::TShared<Progress::TProgress> MProgress;  // held for the cache's lifetime; nothing reports to it
    // Keyed by the study's display file name as it stands: two names that
    // differ only in letter case are two different files here.
    std::map<std::string, std::map<int, Statistics::TStatistics>> MCache;
    TLastWeights MLastWeights;
};

Statistics::TStatistics CalculateVariableStatistics(const Dravono::TVariable& Variable) {
    // Weighted whenever the variable has weight variables, whatever its
    // options say: the consumer decides what it shows. The weight variables
    // are read from the variable's own dataset, so that there is one weight
    // per case.
    std::vector<double> weights;
    const std::set<int> weightVars = Variable.GetWeighting();
    if (weightVars.empty())
        return CalculateWeighted(Variable, nullptr);
    CalculateWeights(Variable.GetDataset(), weightVars, weights);
    return CalculateWeighted(Variable, &weights);
}

TBufferedStatistics::TBufferedStatistics(Memory::TShared<Progress::TProgress> Progress)
    : MImpl(std::make_unique<TBufferedStatisticsImpl>(Progress)) {}

TBufferedStatistics::~TBufferedStatistics() = default;

const Statistics::TStatistics& TBufferedStatistics::GetStatistics(Memory::TSafePointer<Dravono::TStudy> Study,
                                                                  int VarID) {
    return MImpl->GetStatistics(*Study, VarID);
}

} // namespace BufferedStatistics
