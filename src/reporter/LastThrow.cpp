#include "reporter/LastThrow.h"

#include "foundation/Exceptions.h"

#include <dlfcn.h>

#include <typeinfo>

namespace {

thread_local const std::type_info* LastThrownType = nullptr;

using TThrow = void (*)(void*, void*, void (*)(void*));

} // namespace

// Every throw of the process passes through the runtime's __cxa_throw. This
// definition takes its place, notes the type and hands the throw on to the
// next definition (the runtime's, or a sanitizer's in front of it). The type
// is declared as the compiler declares it implicitly: void* for the
// std::type_info.
extern "C" void __cxa_throw(void* thrown, void* type, void (*destructor)(void*)) {
    LastThrownType = static_cast<const std::type_info*>(type);
    static const TThrow next = reinterpret_cast<TThrow>(::dlsym(RTLD_NEXT, "__cxa_throw"));
    next(thrown, type, destructor);
    __builtin_unreachable();
}

namespace Mishlog {

std::string LastThrowTypeName() { return LastThrownType ? Exceptions::QualifiedTypeName(*LastThrownType) : ""; }

} // namespace Mishlog
