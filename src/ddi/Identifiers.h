#pragma once

#include "foundation/Unicode.h"

#include <string>
#include <vector>

namespace Dravono {
class TStudy;
}

// The "ID" values of the document and how its elements refer to one another:
// "F" + dataset ID for a file description, "V" + variable ID for a variable,
// "VG" + a running number for a variable group, always decimal without
// leading zeros.
namespace DDI {

std::string FileID(long long datasetID);
std::string VariableID(long long variableID);
std::string GroupID(long long number);
// The identifiers separated by single blanks.
std::string IDList(const std::vector<std::string>& ids);

// ASCII letters and digits, ".", "-" and "_".
bool IsLegalIDChar(unsigned char c);
// The text without the bytes that IsLegalIDChar rejects.
std::string MakeLegalID(const std::string& text);

// The codeBook's "ID": the study description's "IDNo", else the document
// description's, else the study file's base name, each made legal, else
// "MissingID". An identifier that is no XML ID (it starts with a digit, "."
// or "-") or that has the form of a file, variable or group identifier gets
// the prefix "ID", so that the document's IDs stay valid and distinct.
TUnicode GetCodeBookID(const Dravono::TStudy& study);

} // namespace DDI
