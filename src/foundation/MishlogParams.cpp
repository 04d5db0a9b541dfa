/*
 * Keeps the thirteen texts of a crash report in a struct that each TParams allocates and owns
 * alone. Every getter returns a copy of one field and every setter replaces one field, so no
 * caller holds a reference into the struct. Copy construction and assignment copy the struct's
 * contents field by field, so two objects never share state and a change through one is not seen
 * through the other.
 */
#include "foundation/MishlogParams.h"

namespace Mishlog {

// One field per getter and setter pair; ParamsIO writes each as an XML attribute or child element
// and reads it back the same way.
struct TParams::TParamsImpl {
    TUnicode Trace;
    TUnicode Message;
    TUnicode CompanyName;
    TUnicode ProgramName;
    TUnicode BuildDate;
    TUnicode Email;
    TUnicode Language;
    TUnicode ReportURL;
    TUnicode OS;
    TUnicode OSVer;
    TUnicode OSLanguage;
    TUnicode MemStatusBefore;
    TUnicode MemStatusAfter;
};

TParams::TParams() : MImpl(std::make_unique<TParamsImpl>()) {}
// Allocates a new struct copied from the other's, so later setters on either object leave the
// other unchanged.
TParams::TParams(const TParams& other) : MImpl(std::make_unique<TParamsImpl>(*other.MImpl)) {}

// Copies into the existing struct instead of allocating a new one; the self check skips copying
// each field onto itself.
TParams& TParams::operator=(const TParams& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

// Defaulted here, where TParamsImpl is complete, because the unique_ptr's deleter needs the full
// type.
TParams::~TParams() = default;

// Each getter returns its field by value, so the struct keeps its own text.
TUnicode TParams::GetTrace() const { return MImpl->Trace; }
TUnicode TParams::GetMessage() const { return MImpl->Message; }
TUnicode TParams::GetCompanyName() const { return MImpl->CompanyName; }
TUnicode TParams::GetProgramName() const { return MImpl->ProgramName; }
TUnicode TParams::GetBuildDate() const { return MImpl->BuildDate; }
TUnicode TParams::GetEmail() const { return MImpl->Email; }
TUnicode TParams::GetLanguage() const { return MImpl->Language; }
TUnicode TParams::GetReportURL() const { return MImpl->ReportURL; }
TUnicode TParams::GetOS() const { return MImpl->OS; }
TUnicode TParams::GetOSVer() const { return MImpl->OSVer; }
TUnicode TParams::GetOSLanguage() const { return MImpl->OSLanguage; }
TUnicode TParams::GetMemStatusBefore() const { return MImpl->MemStatusBefore; }
TUnicode TParams::GetMemStatusAfter() const { return MImpl->MemStatusAfter; }

// Each setter overwrites one field with a copy of the text and leaves the other twelve as they
// were.
void TParams::SetTrace(const TUnicode& text) { MImpl->Trace = text; }
void TParams::SetMessage(const TUnicode& text) { MImpl->Message = text; }
void TParams::SetCompanyName(const TUnicode& text) { MImpl->CompanyName = text; }
void TParams::SetProgramName(const TUnicode& text) { MImpl->ProgramName = text; }
void TParams::SetBuildDate(const TUnicode& text) { MImpl->BuildDate = text; }
void TParams::SetEmail(const TUnicode& text) { MImpl->Email = text; }
void TParams::SetLanguage(const TUnicode& text) { MImpl->Language = text; }
void TParams::SetReportURL(const TUnicode& text) { MImpl->ReportURL = text; }
void TParams::SetOS(const TUnicode& text) { MImpl->OS = text; }
void TParams::SetOSVer(const TUnicode& text) { MImpl->OSVer = text; }
void TParams::SetOSLanguage(const TUnicode& text) { MImpl->OSLanguage = text; }
void TParams::SetMemStatusBefore(const TUnicode& text) { MImpl->MemStatusBefore = text; }
void TParams::SetMemStatusAfter(const TUnicode& text) { MImpl->MemStatusAfter = text; }

} // namespace Mishlog
