#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TAccessConditions;
}

namespace DDI {

// "dataAccs": availability, use statement and notes of the access conditions,
// when they have content.
void WriteDataAccs(const Dravono::TAccessConditions& conditions, XML::TElement& stdyDscr);

} // namespace DDI
