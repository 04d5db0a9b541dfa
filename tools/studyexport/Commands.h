#pragma once

#include <string>
#include <vector>

// The commands of study-export. Each receives the arguments after its own
// option and returns the tool's exit code: 0 on success, 1 on wrong
// arguments, 2 when the study is refused or the output fails.
namespace StudyExport {

using TArguments = std::vector<std::string>;

// study-export --ddi OUTPUT STUDY
int RunDdi(const TArguments& arguments);

// study-export --dublin-core OUTPUT STUDY [RESOURCE]
int RunDublinCore(const TArguments& arguments);

// study-export TYPE OUTPUT STUDY [DATASET]
int RunDataset(const std::string& type, const TArguments& arguments);

// Prints the usage text on standard error and returns 1.
int Usage();

// Prints the message on standard error, prefixed with the tool's name, and
// returns 2.
int Refuse(const std::string& message);

// Prints a warning of a finished export (what its clean-up left behind) on
// standard error as Refuse does; nothing for an empty one.
void Warn(const std::string& warning);

} // namespace StudyExport
