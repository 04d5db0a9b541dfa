#include "reader/ProgramEntry.h"

int main(int argc, char** argv) { return ReaderMain(argc, argv); }
