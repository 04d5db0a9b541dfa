#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TCitation;
class TContacts;
class TStudy;
} // namespace Dravono

namespace DDI {

struct TParams;

// Appends a citation ("citation" or "docSrc") with its title, responsibility,
// production, distributor, series and version statements, bibliographic
// citation, holdings and notes. Without content it is written only when always
// is set; always also names the exporting program as "software" in the
// production statement, which is then always written.
void WriteCitation(const Dravono::TStudy& study, const TParams& params, XML::TElement& parent, const char* name,
                   const Dravono::TCitation& citation, bool always);

// One "contact" per contact with "affiliation", "URI" and "email".
void WriteContacts(XML::TElement& parent, const Dravono::TContacts& contacts);

} // namespace DDI
