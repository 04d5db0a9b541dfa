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
        std::map<int, Statistics::TStatistics>& variables = MCache[Study.GetDisplayFileName().GetFullName()];
        auto entry = variables.find(VarID);
        if (entry != variables.end())
            return entry->second;
        return variables.emplace(VarID, Calculate(Study, VarID)).first->second;
    }

    static Statistics::TStatistics Calculate(const Dravono::TStudy& Study, int VarID) {
        TRACK("TBufferedStatisticsImpl::Buffer");
        return CalculateVariableStatistics(Study.GetVar(VarID));
    }

    Memory::TShared<Progress::TProgress> MProgress;  // held for the cache's lifetime; nothing reports to it
    // Keyed by the study's display file name as it stands: two names that
    // differ only in letter case are two different files here.
    std::map<std::string, std::map<int, Statistics::TStatistics>> MCache;
};

Statistics::TStatistics CalculateVariableStatistics(const Dravono::TVariable& Variable) {
    // Weighted whenever the variable has weight variables, whatever its
    // options say: the consumer decides what it shows. The weight variables
    // are read from the variable's own dataset, so that there is one weight
    // per case.
    const Dravono::TDataset& dataset = Variable.GetDataset();
    std::vector<double> weights;
    const std::set<int> weightVars = Variable.GetWeighting();
    if (!weightVars.empty())
        CalculateWeights(dataset, weightVars, weights);
    const std::vector<double>* w = weightVars.empty() ? nullptr : &weights;
    const int index = Variable.GetIndex();
    switch (Variable.GetType()) {
    case Dravono::TVariable::FIXED_STRING:
        return Statistics::CalculateStatistics(dataset.GetFixedStringVarAtIndex(index), w);
    case Dravono::TVariable::DYNAMIC_STRING:
        return Statistics::CalculateStatistics(dataset.GetDynamicStringVarAtIndex(index), w);
    case Dravono::TVariable::DATE: return Statistics::CalculateStatistics(dataset.GetDateVarAtIndex(index), w);
    default: return Statistics::CalculateStatistics(dataset.GetNumericVarAtIndex(index), w, false);
    }
}

TBufferedStatistics::TBufferedStatistics(Memory::TShared<Progress::TProgress> Progress)
    : MImpl(std::make_unique<TBufferedStatisticsImpl>(Progress)) {}

TBufferedStatistics::~TBufferedStatistics() = default;

const Statistics::TStatistics& TBufferedStatistics::GetStatistics(Memory::TSafePointer<Dravono::TStudy> Study,
                                                                  int VarID) {
    return MImpl->GetStatistics(*Study, VarID);
}

} // namespace BufferedStatistics
