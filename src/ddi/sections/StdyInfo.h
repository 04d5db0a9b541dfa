#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TStudyScope;
}

namespace DDI {

// "stdyInfo": subject, abstract, summary data description and notes of the
// study's scope, when it has content.
void WriteStdyInfo(const Dravono::TStudyScope& scope, XML::TElement& stdyDscr);

} // namespace DDI
