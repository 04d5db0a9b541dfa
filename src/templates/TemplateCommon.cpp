#include "templates/TemplateCommon.h"

#include <ctime>

namespace TemplateCommon {

std::string IndexMessage(int index) { return "Index(" + std::to_string(index) + ") out of bounds."; }

Utils::TDate Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    Utils::TDate date;
    date.Set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date;
}

} // namespace TemplateCommon
