#pragma once

#include "foundation/Exceptions.h"
#include "foundation/FileName.h"
#include "foundation/MishlogParams.h"
#include "foundation/Unicode.h"

#include <string>

namespace XML {
class TElement;
}

// The crash message file "Mishlog.msg": an XML document with the root element
// Mishlog (attribute Version), its children ErrInfo (six attributes, the
// children Trace and Message) and SysInfo (five attributes).
namespace Mishlog {

// A message file that does not exist or cannot be written.
DECLARE_EXCEPTION(EParamsIOError);
// A message file of the wrong form.
DECLARE_EXCEPTION(EParseError);

// The format version written, and the versions read.
inline constexpr const char* CurrentVersion = "1.03";
inline constexpr const char* AcceptedVersions[] = {"1.00", "1.01", "1.02", "1.03"};

// Writes the parameters as the message file beside the running program,
// replacing an old one. Raises EParamsIOError when the file cannot be written
// whole; no partial file is left then.
void WriteMessageFile(const TParams& params);
// The same into a named file.
void WriteMessageFile(const TParams& params, const FileUtils::TFileName& fileName);

// Reads the message file beside the running program.
TParams LoadParams();
TParams LoadParams(const FileUtils::TFileName& fileName);
void CheckVersion(const XML::TElement& root);
TParams ReadParams(const XML::TElement& root);
void ReadErrInfo(const XML::TElement& root, TParams& params);
void ReadSysInfo(const XML::TElement& root, TParams& params);
std::string ReadChildText(const XML::TElement& element, const std::string& name);
TUnicode ReadAttributeText(const XML::TElement& element, const std::string& name);

} // namespace Mishlog
