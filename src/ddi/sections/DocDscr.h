#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TStudy;
}

namespace DDI {

struct TParams;

// "docDscr": the document's own citation (always, naming the exporting
// program), guide, status, source and notes.
void WriteDocDscr(const Dravono::TStudy& study, const TParams& params, XML::TElement& codeBook);

} // namespace DDI
