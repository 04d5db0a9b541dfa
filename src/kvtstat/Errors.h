#pragma once

#include "foundation/Exceptions.h"

#include <string>

// The exception family of the KVTstat dataset module. The class tells which
// area refused an operation; the message and the raising routine travel in
// the process-wide last-exception record.
namespace KVTstat {

DECLARE_EXCEPTION(EDatasetError);
DECLARE_EXCEPTION(EOutOfDiskSpace);
DECLARE_EXCEPTION(EVariableError);
DECLARE_EXCEPTION(EVariableDocumentationError);
DECLARE_EXCEPTION(ECategoryError);
DECLARE_EXCEPTION(ECategoriesError);
DECLARE_EXCEPTION(EGeoMapError);
DECLARE_EXCEPTION(ELinkError);
DECLARE_EXCEPTION(ELinkedTextListError);
DECLARE_EXCEPTION(EVarGroupsError);
DECLARE_EXCEPTION(EVersionError);
DECLARE_EXCEPTION(ECitationError);
DECLARE_EXCEPTION(EDocumentDescriptionError);
DECLARE_EXCEPTION(EStudyDescriptionError);
DECLARE_EXCEPTION(EOtherMaterialError);
DECLARE_EXCEPTION(EFileDescriptionError);

// Raises EDatasetError for the module's free functions (dates, boolean
// attributes, variable names). Never returns.
[[noreturn]] void InvalidOp(const std::string& message);

// Raises EOutOfDiskSpace with "Out of disk space.". Never returns.
[[noreturn]] void OutOfDiskSpace();

// Raises the exception class E with a message and the raiser's function text.
// The implementation classes build their private InvalidOp on it.
template <class E>
[[noreturn]] void Raise(const char* function, const std::string& message, const char* file, int line) {
    throw E(::Exceptions::TExceptionInfo(message, function, file, line, __DATE__, __TIME__));
}

} // namespace KVTstat

// Raises E from the calling source line, with the given function text.
#define KVTSTAT_RAISE(E, function, message) ::KVTstat::Raise<E>((function), (message), __FILE__, __LINE__)
