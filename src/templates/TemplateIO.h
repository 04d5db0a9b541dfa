#pragma once

#include "foundation/Date.h"
#include "foundation/Exceptions.h"
#include "templates/FieldKinds.h"
#include "templates/Templates.h"

#include <memory>
#include <string>

namespace Dravono {
class TStudy;
}

namespace XML {
class TElement;
}

namespace TemplateIO {

// Every format error of a templates document.
DECLARE_EXCEPTION(EParseError);

// Raises EParseError with the message.
[[noreturn]] void ParseError(const std::string& message);

// "TRUE" is true and "FALSE" false; any other text (other letter case, blanks,
// the empty text) raises EParseError.
bool StringToBool(const std::string& text);

// A date from the attributes y, m and d of the element. A value that is not a
// number, a part that the date refuses, a month without a year or a day without
// a month give the empty date; "y" with "d" but no "m" gives the year alone.
Utils::TDate ReadDate(const XML::TElement& element);

// Reads a templates document (root "Templates"; its XML declaration gives the
// encoding). An item is kept only when its field ID is known to kinds, which
// also gives the field's kind. The caller owns the result.
std::unique_ptr<Templates::TTemplates> ReadTemplates(const std::string& text, const Templates::AFieldKinds& kinds);

// Reads the templates document that the study carries in its named data block
// "DRAVONO_PUBLISHER_EMBEDDED_TEMPLATE".
// A study without that block, or whose block holds no text (size 0, or a NUL
// byte first), has no templates: the result is null.
std::unique_ptr<Templates::TTemplates> ReadStudyTemplates(const Dravono::TStudy& study,
                                                          const Templates::AFieldKinds& kinds);

// The text that the study carries in the named data block, up to its first NUL
// byte; empty when the study has no such block or the block is empty.
std::string StudyBlockText(const Dravono::TStudy& study, const std::string& block);

} // namespace TemplateIO
