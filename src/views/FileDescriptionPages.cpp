/*
 * Renders a dataset's file description as HTML, using the file-description tab group of template
 * 0, and tests tabs for content. Every tab is passed to the shared WriteTabBody or TabHasContent
 * with TDatasetItemReader, which reads only dataset-level attributes, linked text and dates for
 * one dataset ID. This follows the same frame and tab order as the study documentation pages, but
 * with a different reader.
 */
#include "views/FileDescriptionPages.h"

#include "foundation/Tracker.h"
#include "study/docs/LinkedText.h"
#include "templates/TemplateEditItems.h"
#include "templates/Templates.h"
#include "views/TabBody.h"

#include <sstream>

namespace Views {

namespace {

using namespace Templates;

// The dataset-level accessor class of the three kinds a file description shows.
struct TDatasetItemReader {
    const TStudyPointer& Study;
    // The dataset whose fields are read; it is passed to every ReadAs call along with the study.
    int DatasetID;

    // Only kinds 1, 4 and 6 map to dataset-level edit classes; every other kind, study-level ones
    // included, gives nullopt, so those items read no value here.
    std::optional<TItemValue> operator()(int kind, const TItemEdit& edit) const {
        switch (kind) {
        case 1: return ReadAs<TDatasetAttributeEdit>(edit, Study, DatasetID);
        case 4: return ReadAs<TDatasetLinkedTextEdit>(edit, Study, DatasetID);
        case 6: return ReadAs<TDatasetDateEdit>(edit, Study, DatasetID);
        default: return std::nullopt;
        }
    }
};

} // namespace

void GetFileDescTabContent(std::ostream& out, TStudyPointer Study, int DatasetID, const TTab& Tab,
                           const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetFileDescTabContent");
    WriteTabBody(out, Tab, Catalogue, Registry, TDatasetItemReader{Study, DatasetID});
}

std::string GetFileDescAsHTML(TStudyPointer Study, int DatasetID, const TTemplates& Templates,
                              const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetFileDescAsHTML");
    // Always template 0, so the templates must hold at least one template.
    const TTabGroup& group = Templates.Template(0).FileDesc();
    std::ostringstream out;
    OpenPage(out);
    for (int i = 0; i < group.TabCount(); ++i)
        GetFileDescTabContent(out, Study, DatasetID, group.Tab(i), Catalogue, Registry);
    ClosePage(out);
    return out.str();
}

std::string GetFileDescTabAsHTML(TStudyPointer Study, int DatasetID, int TabIndex, const TTemplates& Templates,
                                 const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetFileDescTabAsHTML");
    // The tab is looked up before the page is opened, so an out-of-range TabIndex fails before any
    // output is written.
    const TTab& tab = Templates.Template(0).FileDesc().Tab(TabIndex);
    std::ostringstream out;
    OpenPage(out);
    GetFileDescTabContent(out, Study, DatasetID, tab, Catalogue, Registry);
    ClosePage(out);
    return out.str();
}

bool HasFileDescTabContent(TStudyPointer Study, int DatasetID, const TTab& Tab, const TItemEditManager& Registry) {
    TRACK("HasFileDescTabContent");
    return TabHasContent(Tab, Registry, TDatasetItemReader{Study, DatasetID});
}

} // namespace Views
