#include "reader/ProgramEntry.h"

int main(int argc, char** argv) { return Reader::ReaderMain(argc, argv); }
