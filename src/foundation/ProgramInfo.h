#pragma once

#include "foundation/Unicode.h"

#include <memory>
#include <string>

namespace Mishlog {

// The identity of the running program that travels in every crash report.
// All texts are UTF-8. Nothing sets Language, so it is always empty.
class TProgramInfo {
public:
    TProgramInfo();
    TProgramInfo(const TProgramInfo& other);
    TProgramInfo& operator=(const TProgramInfo& other);
    ~TProgramInfo();

    TUnicode GetCompanyName() const;
    TUnicode GetProgramName() const;
    TUnicode GetBuildDate() const;
    TUnicode GetEmail() const;
    TUnicode GetLanguage() const;
    TUnicode GetReportURL() const;

    void SetCompanyName(const TUnicode& text);
    void SetProgramName(const TUnicode& text);
    void SetBuildDate(const TUnicode& text);
    void SetEmail(const TUnicode& text);
    void SetReportURL(const TUnicode& text);

private:
    struct TProgramInfoImpl;
    std::unique_ptr<TProgramInfoImpl> MImpl;
};

} // namespace Mishlog
