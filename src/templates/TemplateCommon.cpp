/*
 * Supplies the non-template helpers shared by both template families: the out-of-range message
 * used by the lists' At, and today's local date. It also implements the descriptive fields of a
 * template. All defaults except the name come from the member initialisers in the header,
 * including Today() for both dates.
 */
#include "templates/TemplateCommon.h"

#include <ctime>

namespace TemplateCommon {

std::string IndexMessage(int index) { return "Index(" + std::to_string(index) + ") out of bounds."; }

Utils::TDate Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r writes the local calendar fields into a caller-owned struct instead of shared
    // static storage.
    localtime_r(&now, &local);
    Utils::TDate date;
    // tm_year counts from 1900 and tm_mon from 0, so January arrives as 0 and is stored as month
    // 1.
    date.Set(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date;
}

// Only the name is set here; the name has no setter and stays fixed for the description's life.
TTemplateDescription::TTemplateDescription(const TUnicode& name) : MName(name) {}

TUnicode TTemplateDescription::GetName() const { return MName; }

void TTemplateDescription::SetVersion(const TUnicode& version) { MVersion = version; }
void TTemplateDescription::SetOrganization(const TUnicode& organization) { MOrganization = organization; }
void TTemplateDescription::SetAuthor(const TUnicode& author) { MAuthor = author; }
void TTemplateDescription::SetDescription(const TUnicode& description) { MDescription = description; }
void TTemplateDescription::SetCreated(const Utils::TDate& date) { MCreated = date; }
void TTemplateDescription::SetModified(const Utils::TDate& date) { MModified = date; }

TUnicode TTemplateDescription::GetVersion() const { return MVersion; }
TUnicode TTemplateDescription::GetOrganization() const { return MOrganization; }
TUnicode TTemplateDescription::GetAuthor() const { return MAuthor; }
TUnicode TTemplateDescription::GetDescription() const { return MDescription; }
const Utils::TDate& TTemplateDescription::GetCreated() const { return MCreated; }
const Utils::TDate& TTemplateDescription::GetModified() const { return MModified; }

} // namespace TemplateCommon
