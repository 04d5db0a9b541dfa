#pragma once

#include "foundation/CopyProtected.h"
#include "foundation/Progress.h"
#include "foundation/SafePointer.h"
#include "foundation/Shared.h"

#include <memory>

namespace Dravono {
class TStudy;
class TVariable;
} // namespace Dravono

namespace Statistics {
struct TStatistics;
}

namespace BufferedStatistics {

// The statistics of a variable as the cache keeps them: weighted by the
// product of its weight variables when it has any, frequencies of a Scale
// variable only for its category values.
Statistics::TStatistics CalculateVariableStatistics(const Dravono::TVariable& Variable);

class TBufferedStatisticsImpl;

// The statistics of the open study's variables, each computed on its first
// request and kept, unchanged, until the cache is destroyed (the study is
// opened read-only). A variable with weight variables is computed weighted by
// the product of their case values. Entries are kept per study display file
// name.
class TBufferedStatistics : public TCopyProtected {
public:
    explicit TBufferedStatistics(Memory::TShared<Progress::TProgress> Progress);
    ~TBufferedStatistics() override;

    // The stored statistics of the variable with that study-wide ID, computed
    // first when absent; the reference stays valid for the cache's lifetime.
    // Errors of the study model pass through, and nothing is stored then.
    const Statistics::TStatistics& GetStatistics(Memory::TSafePointer<Dravono::TStudy> Study, int VarID);

private:
    std::unique_ptr<TBufferedStatisticsImpl> MImpl;
};

} // namespace BufferedStatistics
