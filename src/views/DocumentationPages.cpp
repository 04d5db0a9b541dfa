/*
 * Renders documentation tabs of a study as HTML and decides whether a tab has anything to show. A
 * tab is handed to the shared WriteTabBody or TabHasContent together with TStudyItemReader, which
 * turns each item kind number into a read through the matching study-level edit class. The group
 * page writes every tab inside one frame; the single-tab page writes one tab, chosen by index.
 */
#include "views/DocumentationPages.h"

#include "foundation/Tracker.h"
#include "study/Study.h"
#include "study/docs/LinkedText.h"
#include "study/docs/LinkedTextList.h"
#include "study/docs/ListParts.h"
#include "study/docs/TimeSpans.h"
#include "study/variables/Universe.h"
#include "templates/TemplateEditItems.h"
#include "templates/Templates.h"
#include "views/TabBody.h"

#include <sstream>

namespace Views {

namespace {

using namespace Templates;

// The study-level accessor class of each item kind.
struct TStudyItemReader {
    // Held by reference, so a reader must not outlive the pointer it was built from; here it lives
    // only for the duration of one WriteTabBody or TabHasContent call.
    const TStudyPointer& Study;

    // Kinds 1 and 2 are read through the same attribute edit class. Any kind outside 0 to 18 gives
    // nullopt, so items of unknown kind have no value here.
    std::optional<TItemValue> operator()(int kind, const TItemEdit& edit) const {
        switch (kind) {
        case 0: return ReadAs<TStudyBooleanEdit>(edit, Study);
        case 1:
        case 2: return ReadAs<TStudyAttributeEdit>(edit, Study);
        case 3: return ReadAs<TStudyTextEdit>(edit, Study);
        case 4: return ReadAs<TStudyLinkedTextEdit>(edit, Study);
        case 5: return ReadAs<TStudyLinkedTextListEdit>(edit, Study);
        case 6: return ReadAs<TStudyDateEdit>(edit, Study);
        case 7: return ReadAs<TStudyProducersEdit>(edit, Study);
        case 8: return ReadAs<TStudyFundingsEdit>(edit, Study);
        case 9: return ReadAs<TStudyAuthorsEdit>(edit, Study);
        case 10: return ReadAs<TStudyAcknowledgmentsEdit>(edit, Study);
        case 11: return ReadAs<TStudyDistributorsEdit>(edit, Study);
        case 12: return ReadAs<TStudyContactsEdit>(edit, Study);
        case 13: return ReadAs<TStudyKeywordsEdit>(edit, Study);
        case 14: return ReadAs<TStudyTimeSpansEdit>(edit, Study);
        case 15: return ReadAs<TStudyCountriesEdit>(edit, Study);
        case 16: return ReadAs<TStudyDataCollectorsEdit>(edit, Study);
        case 17: return ReadAs<TStudyStorageLocationsEdit>(edit, Study);
        case 18: return ReadAs<TStudyUniverseEdit>(edit, Study);
        default: return std::nullopt;
        }
    }
};

} // namespace

void GetTabContent(std::ostream& out, TStudyPointer Study, const TTab& Tab, const TTemplateItemsDesc& Catalogue,
                   const TItemEditManager& Registry) {
    TRACK("GetTabContent");
    // The reader is built anew for each call from the caller's study pointer.
    WriteTabBody(out, Tab, Catalogue, Registry, TStudyItemReader{Study});
}

std::string GetTabGroupAsHTML(TStudyPointer Study, const TTabGroup& Group, const TTemplateItemsDesc& Catalogue,
                              const TItemEditManager& Registry) {
    TRACK("GetTabGroupAsHTML");
    std::ostringstream out;
    OpenPage(out);
    // Tabs are written one after another with nothing between them, so the page carries no tab
    // names.
    for (int i = 0; i < Group.TabCount(); ++i)
        GetTabContent(out, Study, Group.Tab(i), Catalogue, Registry);
    ClosePage(out);
    return out.str();
}

std::string GetTabAsHTML(TStudyPointer Study, const TTabGroup& Group, int TabIndex,
                         const TTemplateItemsDesc& Catalogue, const TItemEditManager& Registry) {
    TRACK("GetTabAsHTML");
    // The tab is fetched before the page is opened, so a bad TabIndex fails inside Group.Tab
    // before anything is written to the stream.
    const TTab& tab = Group.Tab(TabIndex);
    std::ostringstream out;
    OpenPage(out);
    GetTabContent(out, Study, tab, Catalogue, Registry);
    ClosePage(out);
    return out.str();
}

bool HasTabContent(TStudyPointer Study, const TTab& Tab, const TItemEditManager& Registry) {
    TRACK("HasTabContent");
    return TabHasContent(Tab, Registry, TStudyItemReader{Study});
}

} // namespace Views
