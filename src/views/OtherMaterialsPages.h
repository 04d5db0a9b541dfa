#pragma once

// Pages of the study's other materials and of the four lists of the study
// description's other study materials: one entry, one list, or all four lists.

#include <ostream>
#include <string>

namespace Dravono {
class TOtherMaterial;
class TOtherMaterials;
class TOtherStudyMaterials;
} // namespace Dravono

namespace Views {

// Title, URI (as plain text), description and notes, when not empty.
void GetOtherMaterialContent(std::ostream& out, const Dravono::TOtherMaterial& Material);
// Every entry, each followed by a line-break line.
void GetOtherMaterialsContent(std::ostream& out, const Dravono::TOtherMaterials& Materials);
std::string GetOtherMaterialAsHTML(const Dravono::TOtherMaterial& Material);
std::string GetOtherMaterialsAsHTML(const Dravono::TOtherMaterials& Materials);
// The lists that have content, each under its "<h3>" heading.
std::string GetOtherStudyMaterialsAsHTML(const Dravono::TOtherStudyMaterials& Materials);

} // namespace Views
