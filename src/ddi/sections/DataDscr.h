#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TStudy;
}

namespace DDI {

struct TParams;

// "dataDscr": the variable groups and the variables of every dataset; written
// also when it stays empty.
void WriteDataDscr(const Dravono::TStudy& study, const TParams& params, XML::TElement& codeBook);

} // namespace DDI
