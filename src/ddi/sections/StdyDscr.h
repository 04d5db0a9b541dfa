#pragma once

namespace XML {
class TElement;
}

namespace Dravono {
class TOtherMaterials;
class TStudy;
} // namespace Dravono

namespace DDI {

struct TParams;

// "stdyDscr": the study's citation (always, naming the exporting program),
// scope, methodology, data access and other study materials.
void WriteStdyDscr(const Dravono::TStudy& study, const TParams& params, XML::TElement& codeBook);

// One element of that name per material: its description as text and, when
// it has a title, URI or notes, a short citation of them.
void WriteOtherMaterials(const Dravono::TOtherMaterials& materials, XML::TElement& parent, const char* name);

} // namespace DDI
