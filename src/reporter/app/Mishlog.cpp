#include "reporter/Reporter.h"

int main(int argc, char** argv) { return RunReporter(argc, argv); }
