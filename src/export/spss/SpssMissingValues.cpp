#include "export/spss/SpssMissingValues.h"

#include "foundation/Tracker.h"
#include "foundation/TypeConversion.h"

namespace KVTstatExport {

namespace {

constexpr std::size_t MaxDiscrete = 3;

void TraceDropped(const std::string& variableName, const std::string& what) {
    Tracker::AddTraceLine("Missing value of " + variableName + " that SPSS cannot hold is dropped: " + what);
}

} // namespace

TSpssMissingValues ReduceMissingForSpss(const VarMissInfo& missing, const std::string& variableName) {
    TSpssMissingValues result;
    std::vector<double> discrete;
    bool rangeSeen = false;
    const auto& values = missing.Values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const KVTstat::TMissing& entry = values[i];
        const std::string text = TypeConversion::DoubleToString(entry.Value);
        switch (entry.Kind) {
        case KVTstat::DISCRETE: discrete.push_back(entry.Value); break;
        case KVTstat::INTERVAL:
            if (i + 1 >= values.size()) {
                TraceDropped(variableName, "interval from " + text + " without an upper bound");
                break;
            }
            ++i;
            if (rangeSeen) {
                TraceDropped(variableName, text + " THRU " + TypeConversion::DoubleToString(values[i].Value));
                break;
            }
            rangeSeen = true;
            result.Range = TSpssMissingValues::CLOSED;
            result.Low = entry.Value;
            result.High = values[i].Value;
            break;
        case KVTstat::GREATER_EQUAL:
        case KVTstat::LESS_EQUAL: {
            const bool above = entry.Kind == KVTstat::GREATER_EQUAL;
            if (rangeSeen) {
                TraceDropped(variableName, above ? text + " THRU HI" : "LO THRU " + text);
                break;
            }
            rangeSeen = true;
            result.Range = above ? TSpssMissingValues::THRU_HIGHEST : TSpssMissingValues::LOWEST_THRU;
            (above ? result.Low : result.High) = entry.Value;
            break;
        }
        default: break;
        }
    }
    const std::size_t keep = rangeSeen ? 1 : MaxDiscrete;
    for (std::size_t k = 0; k < discrete.size(); ++k) {
        if (k < keep)
            result.Values.push_back(discrete[k]);
        else
            TraceDropped(variableName, TypeConversion::DoubleToString(discrete[k]));
    }
    for (const auto& entry : missing.Strings) {
        if (entry.Kind != KVTstat::DISCRETE)
            continue;
        if (result.Strings.size() < MaxDiscrete)
            result.Strings.push_back(entry.Value);
        else
            TraceDropped(variableName, "'" + entry.Value + "'");
    }
    return result;
}

} // namespace KVTstatExport
