#pragma once

#include <string>
#include <vector>

namespace KVTstatExport {

// Texts as an export's warning names them: a text of blanks alone by how many
// blanks it holds ("20 blanks", "1 blank"), which nobody could count between
// apostrophes; any other text between apostrophes ('a '), its control
// characters (ControlCharacters.h) written as \t, \n, \r, \x01, ... \x7f,
// so that each variable keeps one line of the warning.
std::string NamedText(const std::string& text);
std::vector<std::string> NamedTexts(const std::vector<std::string>& texts);

} // namespace KVTstatExport
