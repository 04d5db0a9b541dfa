/*
 * Builds the HTML of two pages, the dataset summary and the variable group definition, and the
 * dataset caption for the study tree. Each page is written into one string stream between OpenPage
 * and ClosePage, using the HtmlPage writers. The headings are the program's own fixed HTML,
 * written raw, while study text goes through EncodeHTML first.
 */
#include "views/DatasetPages.h"

#include "foundation/Tracker.h"
#include "study/Dataset.h"
#include "study/docs/FileDescription.h"
#include "study/variables/VarGroups.h"
#include "views/HtmlPage.h"
#include "views/ValueTexts.h"

#include <sstream>

namespace Views {

namespace {

// A block of the group page: the heading and the text, when the text is not empty.
void WriteTextBlock(std::ostream& out, const char* heading, const TUnicode& text) {
    // An empty text gives neither heading nor value line, so blank fields leave no trace on the
    // page.
    if (text.IsEmpty())
        return;
    WriteFixedHeading(out, heading);
    WriteValueLine(out, EncodeHTML(text));
}

} // namespace

std::string GetDatasetCaption(const Dravono::TDataset& Dataset) {
    std::string name = Dataset.GetFileDescription().GetFileName().GetValue();
    // A dataset with ID 3 and an empty file name gets the caption "Dataset 3"; a non-empty name is
    // returned raw, not HTML-encoded.
    return name.empty() ? "Dataset " + std::to_string(Dataset.GetID()) : name;
}

std::string GetDatasetInfoAsHTML(const Dravono::TDataset& Dataset) {
    TRACK("GetDatasetInfoAsHTML");
    std::ostringstream out;
    OpenPage(out);
    WriteFixedHeading(out, "<h5>Variable count</h5>");
    WriteValueLine(out, std::to_string(Dataset.VarCount()));
    WriteFixedHeading(out, "<h5>Case count</h5>");
    WriteValueLine(out, std::to_string(Dataset.CaseCount()));
    ClosePage(out);
    return out.str();
}

std::string GetVarGroupInfoAsHTML(const Dravono::TVarGroupDef& Definition) {
    TRACK("GetVarGroupInfoAsHTML");
    std::ostringstream out;
    OpenPage(out);
    // The type is the only block that is always written; the five text blocks after it appear only
    // when their text is non-empty.
    WriteFixedHeading(out, "<h5>Type</h5>");
    WriteValueLine(out, VarGroupTypeToString(Definition.GetType()));
    WriteTextBlock(out, "<h5>Label</h5>", Definition.GetLabel());
    WriteTextBlock(out, "<h5>Text</h5>", Definition.GetText().GetText());
    WriteTextBlock(out, "<h5>Definition</h5>", Definition.GetDefinition().GetText());
    WriteTextBlock(out, "<h5>Universe</h5>", Definition.GetUniverse().GetText().GetText());
    WriteTextBlock(out, "<h5>Notes</h5>", Definition.GetNotes().GetText());
    ClosePage(out);
    return out.str();
}

} // namespace Views
