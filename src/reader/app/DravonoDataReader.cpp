#include "reader/Application.h"
#include "reader/ProgramEntry.h"

namespace {

// Close requests of the system are caught before any library initialises
// itself (before Qt's own start-up code and the program's static objects),
// as the first code of the program that runs after the loader.
void CatchCloseRequestsFirst(int, char**, char**) { Reader::TReaderApplication::CatchCloseRequests(); }
[[gnu::section(".preinit_array"), gnu::used]] void (*const CatchCloseRequestsEntry)(int, char**,
                                                                                    char**) = CatchCloseRequestsFirst;

} // namespace

int main(int argc, char** argv) { return Reader::ReaderMain(argc, argv); }
