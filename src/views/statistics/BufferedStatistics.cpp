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
        const Dravono::TVariable& variable = Study.GetVar(VarID);
        // Weighted whenever the variable has weight variables, whatever its
        // options say: the page decides what it shows. The weight variables
        // are read from the variable's own dataset, so that there is one
        // weight per case.
        std::vector<double> weights;
        const std::set<int> weightVars = variable.GetWeighting();
        if (!weightVars.empty())
            CalculateWeights(variable.GetDataset(), weightVars, weights);
        const std::vector<double>* w = weightVars.empty() ? nullptr : &weights;
        switch (variable.GetType()) {
        case Dravono::TVariable::FIXED_STRING: return Statistics::CalculateStatistics(Study.GetFixedStringVar(VarID), w);
        case Dravono::TVariable::DYNAMIC_STRING:
            return Statistics::CalculateStatistics(Study.GetDynamicStringVar(VarID), w);
        case Dravono::TVariable::DATE: return Statistics::CalculateStatistics(Study.GetDateVar(VarID), w);
        default: return Statistics::CalculateStatistics(Study.GetNumericVar(VarID), w, false);
        }
    }

    Memory::TShared<Progress::TProgress> MProgress;  // held for the cache's lifetime; nothing reports to it
    // Keyed by the study's display file name as it stands: two names that
    // differ only in letter case are two different files here.
    std::map<std::string, std::map<int, Statistics::TStatistics>> MCache;
};

TBufferedStatistics::TBufferedStatistics(Memory::TShared<Progress::TProgress> Progress)
    : MImpl(std::make_unique<TBufferedStatisticsImpl>(Progress)) {}

TBufferedStatistics::~TBufferedStatistics() = default;

const Statistics::TStatistics& TBufferedStatistics::GetStatistics(Memory::TSafePointer<Dravono::TStudy> Study,
                                                                  int VarID) {
    return MImpl->GetStatistics(*Study, VarID);
}

} // namespace BufferedStatistics
