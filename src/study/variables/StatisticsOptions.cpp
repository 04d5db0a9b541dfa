/*
 * Forwards every option query of the public statistics options to the implementation it owns. A
 * copy gets a new implementation built from the source's values, so reading them makes the source
 * parse its stored element if it had not yet done so; afterwards the two share nothing.
 */
#include "study/variables/StatisticsOptions.h"

#include "study/variables/StatisticsOptionsImpl.h"

namespace Dravono {

// Takes ownership of Impl, which is deleted together with this object.
TStatisticsOptions::TStatisticsOptions(DravonoImpl::TStatisticsOptionsImpl* Impl) : MImpl(Impl) {}
TStatisticsOptions::TStatisticsOptions(const TStatisticsOptions& Other)
    : MImpl(new DravonoImpl::TStatisticsOptionsImpl(Other)) {}
TStatisticsOptions::~TStatisticsOptions() = default;

bool TStatisticsOptions::GetWeighted() const { return MImpl->GetWeighted(); }
bool TStatisticsOptions::GetFrequencies() const { return MImpl->GetFrequencies(); }
bool TStatisticsOptions::GetMissingAtEnd() const { return MImpl->GetMissingAtEnd(); }
TStatisticsOptions::TSorting TStatisticsOptions::GetSorting() const { return MImpl->GetSorting(); }
bool TStatisticsOptions::GetValid() const { return MImpl->GetValid(); }
bool TStatisticsOptions::GetMin() const { return MImpl->GetMin(); }
bool TStatisticsOptions::GetMax() const { return MImpl->GetMax(); }
bool TStatisticsOptions::GetMean() const { return MImpl->GetMean(); }
bool TStatisticsOptions::GetMeanWeighted() const { return MImpl->GetMeanWeighted(); }
bool TStatisticsOptions::GetStdDev() const { return MImpl->GetStdDev(); }
bool TStatisticsOptions::GetStdDevWeighted() const { return MImpl->GetStdDevWeighted(); }

} // namespace Dravono
