#include "export/CaseBatch.h"

#include "kvtstat/variables/Variable.h"

#include <algorithm>

namespace KVTstatExport {

TCaseBatch::TCaseBatch(std::vector<KVTstat::TNumericVariable*> columns, int caseCount)
    : MColumns(std::move(columns)), MCaseCount(caseCount) {
    const auto width = static_cast<std::int64_t>(std::max<std::size_t>(MColumns.size(), 1));
    MRunLength = static_cast<int>(std::clamp<std::int64_t>(RunValues / width, 1, MaxRunLength));
}

void TCaseBatch::Load(int first) {
    MFirst = first;
    MCount = std::min(MRunLength, MCaseCount - first);
    const std::size_t width = MColumns.size();
    MValues.resize(static_cast<std::size_t>(MCount) * width);
    for (std::size_t c = 0; c < width; ++c) {
        MColumns[c]->GetValues(first, first + MCount - 1, MColumnRun);
        double* out = MValues.data() + c;
        for (int k = 0; k < MCount; ++k, out += width)
            *out = MColumnRun[static_cast<std::size_t>(k)];
    }
}

} // namespace KVTstatExport
