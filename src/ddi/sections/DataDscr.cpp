#include "ddi/sections/DataDscr.h"

#include "foundation/XmlElement.h"

namespace DDI {

void WriteDataDscr(const Dravono::TStudy&, const TParams&, XML::TElement& codeBook) { codeBook.AddElement("dataDscr"); }

} // namespace DDI
