/*
 * Turns a TParams into an XML message file and back. WriteMessageFile builds a Mishlog root with a
 * Version attribute, an ErrInfo element with six attributes plus Trace and Message children, and a
 * SysInfo element with five attributes. It then replaces any existing file with the serialized
 * text and marks it hidden. LoadParams reads and parses the file, checks the root's name and
 * version, and fills a fresh TParams through ReadErrInfo and ReadSysInfo. File access failures
 * throw EParamsIOError and malformed content throws EParseError.
 */
#include "foundation/ParamsIO.h"

#include "foundation/CrashReport.h"
#include "foundation/FileUtils.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlElement.h"
#include "foundation/XmlParser.h"
#include "foundation/XmlWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Mishlog {
namespace {

[[noreturn]] void InvalidOp(const std::string& message) { throw EParamsIOError(EXCEPTION_INFO("InvalidOp", message)); }

[[noreturn]] void ParseError(const std::string& message) { throw EParseError(EXCEPTION_INFO("ParseError", message)); }

// The whole file, read only when it is a regular file (a pipe or device
// standing in its place would never end).
std::string ReadWholeFile(const std::string& path) {
    // O_NONBLOCK stops open from blocking on a FIFO with no writer; the regular-file check then
    // rejects it before any read.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        InvalidOp("Can't read file '" + path + "': " + std::strerror(errno));
    struct stat info;
    // The descriptor is closed before throwing, because InvalidOp does not return.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        InvalidOp("Can't read file '" + path + "': not a regular file");
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        // A read interrupted by a signal is retried instead of being reported as a failure.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            int error = errno;
            ::close(descriptor);
            InvalidOp("Can't read file '" + path + "': " + std::strerror(error));
        }
        // Zero bytes means end of file, so an empty file yields an empty string.
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(descriptor);
    return text;
}

} // namespace

void WriteMessageFile(const TParams& params) { WriteMessageFile(params, GetMessageFileName()); }

void WriteMessageFile(const TParams& params, const FileUtils::TFileName& fileName) {
    auto* root = new XML::TElement(TName("Mishlog"));
    XML::TDocument document(root);
    // This attribute is what CheckVersion compares with AcceptedVersions when the file is loaded.
    root->AddAttribute(TName("Version"), TAttributeValue(CurrentVersion));

    XML::TElement* errInfo = root->AddElement(TName("ErrInfo"));
    errInfo->AddAttribute(TName("CompanyName"), TAttributeValue(params.GetCompanyName().GetValue()));
    errInfo->AddAttribute(TName("ProgramName"), TAttributeValue(params.GetProgramName().GetValue()));
    errInfo->AddAttribute(TName("BuildDate"), TAttributeValue(params.GetBuildDate().GetValue()));
    errInfo->AddAttribute(TName("Email"), TAttributeValue(params.GetEmail().GetValue()));
    errInfo->AddAttribute(TName("Language"), TAttributeValue(params.GetLanguage().GetValue()));
    errInfo->AddAttribute(TName("ReportURL"), TAttributeValue(params.GetReportURL().GetValue()));
    // Trace and Message go into child elements rather than attributes; ReadChildText reads them
    // back as element text.
    errInfo->AddElement(TName("Trace"), params.GetTrace());
    errInfo->AddElement(TName("Message"), params.GetMessage());

    XML::TElement* sysInfo = root->AddElement(TName("SysInfo"));
    sysInfo->AddAttribute(TName("OS"), TAttributeValue(params.GetOS().GetValue()));
    sysInfo->AddAttribute(TName("OSVer"), TAttributeValue(params.GetOSVer().GetValue()));
    sysInfo->AddAttribute(TName("OSLanguage"), TAttributeValue(params.GetOSLanguage().GetValue()));
    sysInfo->AddAttribute(TName("MemStatusBefore"), TAttributeValue(params.GetMemStatusBefore().GetValue()));
    sysInfo->AddAttribute(TName("MemStatusAfter"), TAttributeValue(params.GetMemStatusAfter().GetValue()));

    std::ostringstream text;
    XML::operator<<(text, document);
    // Any old file is deleted first, and the write result is an error number where 0 means
    // success.
    FileUtils::DeleteFile(fileName);
    if (int error = FileUtils::WriteWholeFile(fileName.GetFullName(), text.str()))
        InvalidOp("Can't write file '" + fileName.GetFullName() + "': " + std::strerror(error));
    // Reached only after a successful write, since a failed write has already thrown.
    FileUtils::SetHiddenAttribute(fileName);
}

TParams LoadParams() { return LoadParams(GetMessageFileName()); }

TParams LoadParams(const FileUtils::TFileName& fileName) {
    // A missing file is reported through InvalidOp before any read, so the caller gets
    // EParamsIOError and not a parse error.
    if (!FileUtils::FileExists(fileName))
        InvalidOp("Can't find file '" + fileName.GetFullName() + "'");
    std::string text = ReadWholeFile(fileName.GetFullName());
    XML::TParser parser;
    // ParseString returns null on failure, and the parser then supplies the text of the failure.
    std::unique_ptr<XML::TDocument> document(parser.ParseString(text));
    if (!document)
        ParseError(XML::ParseFailureText(parser));
    const XML::TElement* root = document->GetRootElement();
    // A document without a root, or with a differently named root, is rejected before its version
    // is looked at.
    if (!root || root->GetName() != "Mishlog")
        ParseError("Root element!=\"Mishlog\".");
    CheckVersion(*root);
    return ReadParams(*root);
}

void CheckVersion(const XML::TElement& root) {
    if (!root.HasAttribute(TName("Version")))
        ParseError("Root element is missing attribute \"Version\".");
    std::string version = root.GetAttribute(TName("Version"))->GetValue().GetValue();
    // The version must equal one accepted string exactly; the error message names CurrentVersion
    // as the expected value.
    for (const char* accepted : AcceptedVersions)
        if (version == accepted)
            return;
    ParseError("Wrong version (" + version + "), \"" + CurrentVersion + "\" expected.");
}

TParams ReadParams(const XML::TElement& root) {
    TParams params;
    ReadErrInfo(root, params);
    ReadSysInfo(root, params);
    return params;
}

// ErrInfo itself is required, but each of its attributes and children is optional: a missing one
// leaves that field empty.
void ReadErrInfo(const XML::TElement& root, TParams& params) {
    if (!root.HasElement(TName("ErrInfo")))
        ParseError("Mishlog element is missing element \"ErrInfo\".");
    const XML::TElement& errInfo = *root.GetElement(TName("ErrInfo"));
    params.SetTrace(ReadChildText(errInfo, "Trace"));
    params.SetMessage(ReadChildText(errInfo, "Message"));
    params.SetCompanyName(ReadAttributeText(errInfo, "CompanyName"));
    params.SetProgramName(ReadAttributeText(errInfo, "ProgramName"));
    params.SetBuildDate(ReadAttributeText(errInfo, "BuildDate"));
    params.SetEmail(ReadAttributeText(errInfo, "Email"));
    params.SetLanguage(ReadAttributeText(errInfo, "Language"));
    params.SetReportURL(ReadAttributeText(errInfo, "ReportURL"));
}

void ReadSysInfo(const XML::TElement& root, TParams& params) {
    // Unlike ErrInfo, a missing SysInfo is not an error, and the five system fields then stay
    // empty.
    if (!root.HasElement(TName("SysInfo")))
        return;
    const XML::TElement& sysInfo = *root.GetElement(TName("SysInfo"));
    params.SetOS(ReadAttributeText(sysInfo, "OS"));
    params.SetOSVer(ReadAttributeText(sysInfo, "OSVer"));
    params.SetOSLanguage(ReadAttributeText(sysInfo, "OSLanguage"));
    params.SetMemStatusBefore(ReadAttributeText(sysInfo, "MemStatusBefore"));
    params.SetMemStatusAfter(ReadAttributeText(sysInfo, "MemStatusAfter"));
}

// Returns a std::string that the setter's TUnicode parameter converts; a missing child gives an
// empty string.
std::string ReadChildText(const XML::TElement& element, const std::string& name) {
    if (!element.HasElement(TName(name)))
        return std::string();
    return element.GetElement(TName(name))->GetText().GetValue();
}

// A missing attribute gives an empty TUnicode rather than an error.
TUnicode ReadAttributeText(const XML::TElement& element, const std::string& name) {
    if (!element.HasAttribute(TName(name)))
        return TUnicode();
    return TUnicode(element.GetAttribute(TName(name))->GetValue().GetValue());
}

} // namespace Mishlog
