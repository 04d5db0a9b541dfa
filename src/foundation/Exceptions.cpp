/*
 * Keeps one process-wide record of the latest error, together with the exception classes that fill
 * it. A TExceptionInfo keeps its message, raising function, source position and compile stamp
 * behind an owned implementation, and copying or assigning one copies that implementation.
 * Building an EException copies its info into the record from LastRecord and stamps the dynamic
 * class name into it. what() and GetExceptionInfo read that shared record, so they report the most
 * recently built exception, which need not be the one they are called on. GetErrorCodeText maps
 * numeric result codes to fixed texts.
 */
#include "foundation/Exceptions.h"

#include "foundation/Tracker.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace Exceptions {

// ExceptionName is never filled by the constructors; it stays empty until SetExceptionName, and
// Line stays 0 in a default record.
struct TExceptionInfo::TExceptionInfoImpl {
    std::string Message;
    std::string ExceptionName;
    std::string Function;
    std::string File;
    int Line = 0;
    std::string CompileDate;
    std::string CompileTime;
};

// Yields the empty record that LastRecord holds before any exception is built.
TExceptionInfo::TExceptionInfo() : MImpl(std::make_unique<TExceptionInfoImpl>()) {}

TExceptionInfo::TExceptionInfo(const std::string& message, const std::string& function, const std::string& file,
                               int line, const std::string& compileDate, const std::string& compileTime)
    : MImpl(std::make_unique<TExceptionInfoImpl>()) {
    Tracker::TTracker guard("TExceptionInfoImpl::TExceptionInfoImpl", __FILE__, __LINE__, message);
    MImpl->Message = message;
    MImpl->Function = function;
    MImpl->File = file;
    MImpl->Line = line;
    MImpl->CompileDate = compileDate;
    MImpl->CompileTime = compileTime;
}

// Each copy gets its own implementation, so changing one record never shows in another.
TExceptionInfo::TExceptionInfo(const TExceptionInfo& other)
    : MImpl(std::make_unique<TExceptionInfoImpl>(*other.MImpl)) {}

// Copies the fields into the implementation this object already owns, so its pointer stays the
// same.
TExceptionInfo& TExceptionInfo::operator=(const TExceptionInfo& other) {
    if (this != &other)
        *MImpl = *other.MImpl;
    return *this;
}

TExceptionInfo::~TExceptionInfo() = default;

std::string TExceptionInfo::GetMessageText() const { return MImpl->Message; }
std::string TExceptionInfo::GetExceptionName() const { return MImpl->ExceptionName; }
std::string TExceptionInfo::GetFunction() const { return MImpl->Function; }
std::string TExceptionInfo::GetFile() const { return MImpl->File; }
int TExceptionInfo::GetLine() const { return MImpl->Line; }
std::string TExceptionInfo::GetCompileDate() const { return MImpl->CompileDate; }
std::string TExceptionInfo::GetCompileTime() const { return MImpl->CompileTime; }
void TExceptionInfo::SetExceptionName(const std::string& name) { MImpl->ExceptionName = name; }

namespace {

// Built on first use so that exceptions raised while other modules start up find it.
TExceptionInfo& LastRecord() {
    // A function-local static: C++11 makes its first initialization thread-safe.
    static TExceptionInfo record;
    return record;
}

} // namespace

const TExceptionInfo& GetLastExceptionInfo() { return LastRecord(); }

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates the result with malloc; a nonzero status means demangling failed,
    // and the raw mangled name is kept instead.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // std::free of a null pointer does nothing, so the failure path needs no separate check.
    std::free(demangled);
    return name;
}

EException::EException(const TExceptionInfo& info) {
    Tracker::TTracker guard("EException::EException", __FILE__, __LINE__, info.GetMessageText());
    // Overwrites whatever the previous exception recorded, including its class name.
    LastRecord() = info;
    // Inside this constructor typeid(*this) still gives EException, because the derived part is
    // not built yet; classes from DECLARE_EXCEPTION call RecordClassName again to store their own
    // name.
    RecordClassName();
}

// Only std::exception is copied, because the exception's data lives in the shared record.
EException::EException(const EException& other) noexcept : std::exception(other) {}

EException::~EException() = default;

const char* EException::what() const noexcept {
    // The record's own string stays valid until the next exception is built.
    static thread_local std::string text;
    // Copying into a per-thread buffer keeps the returned pointer valid until the next what() call
    // on the same thread, even if a later exception replaces the record.
    text = LastRecord().GetMessageText();
    return text.c_str();
}

const TExceptionInfo& EException::GetExceptionInfo() const { return LastRecord(); }

void EException::RecordClassName() const { LastRecord().SetExceptionName(QualifiedTypeName(typeid(*this))); }

} // namespace Exceptions

std::string GetErrorCodeText(int code) {
    switch (code) {
    case 1: return "General error";
    case 2: return "Internal error in program";
    case 3: return "User break";
    case 5: return "Wrong dll version";
    case 11: return "Out of memory";
    case 12: return "Not enough diskspace";
    case 30: return "Unknown format";
    case 31: return "Error in file format";
    case 32: return "Unexpected end of file";
    case 33: return "File in use";
    case 34: return "Could not open file";
    case 35: return "No write access";
    case 36: return "Directory not found";
    case 37: return "Filename is missing";
    case 38: return "Error reading file";
    case 39: return "Unexpected character found in file";
    case 40: return "SPSSPORT phrase not found";
    case 51: return "Unable to parse XML";
    case 52: return "XML document is of wrong type";
    case 53: return "Incomplete XML document";
    case 81: return "Error reading syntax, no dataset is specified yet";
    case 82: return "Error reading syntax, incomplete variable specification";
    case 91: return "String value assigned to numerical variable";
    case 92: return "Numerical value assigned to string variable";
    case 93: return "Too many missing values specified for a variable";
    case 101: return "Invalid variable number";
    case 102: return "Table limit eceeded";
    case 103: return "Wrong variable type";
    case 104: return "Invalid variable name";
    case 105: return "Wrong variable order";
    case 106: return "Variable is constant";
    case 107: return "Overdetermined model";
    case 108: return "Too few cases";
    case 109: return "No variables defined";
    // Unlisted codes report their number, e.g. code 4 gives "Undefined Error number: 4".
    default: return "Undefined Error number: " + std::to_string(code);
    }
}
