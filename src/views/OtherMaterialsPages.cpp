/*
 * Writes HTML pages for the study's other materials: one entry, one list, or the four related
 * lists of the study description. Each page is built in a string stream between OpenPage and
 * ClosePage, with its body from GetOtherMaterialContent or GetOtherMaterialsContent. The content
 * functions write to any stream, so one page can hold several lists.
 */
#include "views/OtherMaterialsPages.h"

#include "foundation/Tracker.h"
#include "study/docs/OtherMaterial.h"
#include "study/docs/OtherMaterials.h"
#include "study/docs/OtherStudyMaterials.h"
#include "views/HtmlPage.h"

#include <sstream>

namespace Views {

namespace {

// An empty text writes nothing, not even its heading, so an entry shows only the parts it has.
void WriteTextItem(std::ostream& out, const char* heading, const TUnicode& text) {
    if (text.IsEmpty())
        return;
    WriteFixedHeading(out, heading);
    WriteValueLine(out, EncodeHTML(text));
}

} // namespace

void GetOtherMaterialContent(std::ostream& out, const Dravono::TOtherMaterial& Material) {
    TRACK("GetOtherMaterialContent");
    WriteTextItem(out, "<h5>Title</h5>", Material.GetTitle());
    WriteTextItem(out, "<h5>URI</h5>", Material.GetURI());
    WriteTextItem(out, "<h5>Description</h5>", Material.GetDescription());
    WriteTextItem(out, "<h5>Notes</h5>", Material.GetNotes());
}

void GetOtherMaterialsContent(std::ostream& out, const Dravono::TOtherMaterials& Materials) {
    TRACK("GetOtherMaterialsContent");
    // Entries are written in index order, and the empty value line after each one separates it
    // from the next.
    for (int i = 0; i < Materials.Count(); ++i) {
        GetOtherMaterialContent(out, Materials.Get(i));
        WriteValueLine(out, "");
    }
}

std::string GetOtherMaterialAsHTML(const Dravono::TOtherMaterial& Material) {
    TRACK("GetOtherMaterialAsHTML");
    std::ostringstream out;
    OpenPage(out);
    GetOtherMaterialContent(out, Material);
    ClosePage(out);
    return out.str();
}

std::string GetOtherMaterialsAsHTML(const Dravono::TOtherMaterials& Materials) {
    TRACK("GetOtherMaterialsAsHTML");
    std::ostringstream out;
    OpenPage(out);
    GetOtherMaterialsContent(out, Materials);
    ClosePage(out);
    return out.str();
}

std::string GetOtherStudyMaterialsAsHTML(const Dravono::TOtherStudyMaterials& Materials) {
    TRACK("GetOtherStudyMaterialsAsHTML");
    const struct {
        const char* Heading;
        const Dravono::TOtherMaterials& List;
    } lists[] = {
        {"<h3>Related Materials</h3>", Materials.GetRelatedMaterials()},
        {"<h3>Related Studies</h3>", Materials.GetRelatedStudies()},
        {"<h3>Related Publications</h3>", Materials.GetRelatedPublications()},
        {"<h3>References</h3>", Materials.GetReferences()},
    };
    std::ostringstream out;
    OpenPage(out);
    // Lists come in the fixed order of the table. A list without content loses its heading too, so
    // a study with none gives a page with only what OpenPage and ClosePage write.
    for (const auto& list : lists) {
        if (!list.List.HasContent())
            continue;
        WriteFixedHeading(out, list.Heading);
        GetOtherMaterialsContent(out, list.List);
    }
    ClosePage(out);
    return out.str();
}

} // namespace Views
