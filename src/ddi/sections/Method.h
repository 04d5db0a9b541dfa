#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TMethodology;
}

namespace DDI {

// "method": data collection, notes, analysis information and study class of
// the methodology, when it has content; empty groups are left out.
void WriteMethod(const Dravono::TMethodology& methodology, XML::TElement& stdyDscr);

} // namespace DDI
