#pragma once

#include "foundation/Unicode.h"

#include <memory>

namespace Mishlog {

// The content of one crash report and of one crash message file: thirteen
// UTF-8 texts. A copy shares nothing with its source.
class TParams {
public:
    TParams();
    TParams(const TParams& other);
    TParams& operator=(const TParams& other);
    ~TParams();

    TUnicode GetTrace() const;
    TUnicode GetMessage() const;
    TUnicode GetCompanyName() const;
    TUnicode GetProgramName() const;
    TUnicode GetBuildDate() const;
    TUnicode GetEmail() const;
    TUnicode GetLanguage() const;
    TUnicode GetReportURL() const;
    TUnicode GetOS() const;
    TUnicode GetOSVer() const;
    TUnicode GetOSLanguage() const;
    TUnicode GetMemStatusBefore() const;
    TUnicode GetMemStatusAfter() const;

    void SetTrace(const TUnicode& text);
    void SetMessage(const TUnicode& text);
    void SetCompanyName(const TUnicode& text);
    void SetProgramName(const TUnicode& text);
    void SetBuildDate(const TUnicode& text);
    void SetEmail(const TUnicode& text);
    void SetLanguage(const TUnicode& text);
    void SetReportURL(const TUnicode& text);
    void SetOS(const TUnicode& text);
    void SetOSVer(const TUnicode& text);
    void SetOSLanguage(const TUnicode& text);
    void SetMemStatusBefore(const TUnicode& text);
    // Only the reporter records the memory status after the crash.
    void SetMemStatusAfter(const TUnicode& text);

private:
    struct TParamsImpl;
    std::unique_ptr<TParamsImpl> MImpl;
};

} // namespace Mishlog
