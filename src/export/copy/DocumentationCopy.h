#pragma once

// Converters from the study's documentation parts into their KVTstat twins.
// Both sides model one XML vocabulary, so each converter reads every field of
// a study part through its getter and writes it, empty or not, through the
// setter (or Add) of the same name of a freshly created KVTstat part.

namespace Utils {
class TDate;
}
namespace Dravono {
class TDocumentDescription;
class TStudyDescription;
class TFileDescription;
class TOtherMaterials;
class TLinkedText;
class TUniverse;
class TVersion;
class TKeywords;
} // namespace Dravono
namespace KVTstat {
class TDocumentDescription;
class TStudyDescription;
class TFileDescription;
class TOtherMaterials;
class TLinkedText;
class TUniverse;
class TVersion;
class TKeywords;
class TDate;
} // namespace KVTstat

namespace DravonoConvert {

void CopyDocumentDescription(const Dravono::TDocumentDescription& from, KVTstat::TDocumentDescription& to);
void CopyStudyDescription(const Dravono::TStudyDescription& from, KVTstat::TStudyDescription& to);
void CopyFileDescription(const Dravono::TFileDescription& from, KVTstat::TFileDescription& to);
void CopyOtherMaterials(const Dravono::TOtherMaterials& from, KVTstat::TOtherMaterials& to);
void CopyVersion(const Dravono::TVersion& from, KVTstat::TVersion& to);
void CopyKeywords(const Dravono::TKeywords& from, KVTstat::TKeywords& to);

KVTstat::TDate ConvertDate(const Utils::TDate& date);
KVTstat::TLinkedText ConvertLinkedText(const Dravono::TLinkedText& text);
KVTstat::TUniverse ConvertUniverse(const Dravono::TUniverse& universe);

} // namespace DravonoConvert
