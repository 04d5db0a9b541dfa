#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TStudy;
}

namespace DDI {

// One "otherMat" of level "study" per other material of the study, with its
// URI, title, description and notes as stored.
void WriteOtherMat(const Dravono::TStudy& study, XML::TElement& codeBook);

} // namespace DDI
