/*
 * Program entry that hands the command line to RunReporter and returns its exit code.
 */
#include "reporter/Reporter.h"

int main(int argc, char** argv) { return Mishlog::RunReporter(argc, argv); }
