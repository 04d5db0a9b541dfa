/*
 * Holds the program identity texts in a struct reached only through MImpl, so the header declares
 * no fields. Copying is deep: the copy constructor and assignment copy the struct's contents, so
 * two TProgramInfo objects never share one struct. Getters return copies of the texts.
 */
#include "foundation/ProgramInfo.h"

namespace Mishlog {

struct TProgramInfo::TProgramInfoImpl {
    TUnicode CompanyName;
    TUnicode ProgramName;
    TUnicode BuildDate;
    TUnicode Email;
    TUnicode Language;
    TUnicode ReportURL;
};

TProgramInfo::TProgramInfo() : MImpl(std::make_unique<TProgramInfoImpl>()) {}
// The copy gets its own struct built from the other's contents, not a second pointer to the same
// struct.
TProgramInfo::TProgramInfo(const TProgramInfo& other) : MImpl(std::make_unique<TProgramInfoImpl>(*other.MImpl)) {}

TProgramInfo& TProgramInfo::operator=(const TProgramInfo& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

// Defined here, where TProgramInfoImpl is complete, because unique_ptr must see the full type to
// delete it.
TProgramInfo::~TProgramInfo() = default;

TUnicode TProgramInfo::GetCompanyName() const { return MImpl->CompanyName; }
TUnicode TProgramInfo::GetProgramName() const { return MImpl->ProgramName; }
TUnicode TProgramInfo::GetBuildDate() const { return MImpl->BuildDate; }
TUnicode TProgramInfo::GetEmail() const { return MImpl->Email; }
TUnicode TProgramInfo::GetLanguage() const { return MImpl->Language; }
TUnicode TProgramInfo::GetReportURL() const { return MImpl->ReportURL; }

void TProgramInfo::SetCompanyName(const TUnicode& text) { MImpl->CompanyName = text; }
void TProgramInfo::SetProgramName(const TUnicode& text) { MImpl->ProgramName = text; }
void TProgramInfo::SetBuildDate(const TUnicode& text) { MImpl->BuildDate = text; }
void TProgramInfo::SetEmail(const TUnicode& text) { MImpl->Email = text; }
void TProgramInfo::SetReportURL(const TUnicode& text) { MImpl->ReportURL = text; }

} // namespace Mishlog
