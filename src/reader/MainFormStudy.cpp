// The main window's study: opening one, the study tree and the reopen list.
#include "reader/MainForm.h"

#include "foundation/FileUtils.h"
#include "foundation/Tracker.h"
#include "reader/BusyWork.h"
#include "reader/Dialogs.h"
#include "reader/ReopenList.h"
#include "reader/ReopenListNotifier.h"
#include "reader/StudyOpening.h"
#include "reader/StudyTreeBuilder.h"
#include "study/Study.h"
#include "study/resources/ExternalResources.h"
#include "templates/StudyReading.h"
#include "templates/Templates.h"
#include "templates/resdesc/ResDescTemplateEditItems.h"
#include "templates/resdesc/ResDescTemplates.h"
#include "views/DocumentationPages.h"
#include "views/FileDescriptionPages.h"
#include "views/ResourceDescriptionPages.h"
#include "views/statistics/BufferedStatistics.h"

#include <QApplication>
#include <QMenu>
#include <QTextBrowser>
#include <QTreeWidget>

namespace Reader {

// A file that SameFile matches with the open study returns true without being read again. The
// checks in CanOpenStudy run under a wait cursor, and a refusal leaves the open study as it was.
bool TMainForm::OpenStudy(const FileUtils::TFileName& file) {
    TRACK_MSG("TMainForm::OpenStudy", file.GetFullName());
    if (!MStudy.IsNull() && SameFile(MStudy->GetFileName(), file))
        return true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool allowed = CanOpenStudy(file, OpenStudyCaption, this);
    QApplication::restoreOverrideCursor();
    if (!allowed)
        return false;

    // The old study is released before reading starts, so a failed read leaves the window with no
    // study.
    ReleaseStudy();
    try {
        Templates::TReadStudy opened;
        // RunBusy runs the whole read behind a busy window. An EException from the read lands in
        // the outer catch.
        RunBusy([&] { opened = Templates::ReadWholeStudy(file, *MItemEditManager, *MResDescItemEditManager); },
                "open the study");
        // The study moves out of the read result into MStudy. Each study gets a fresh statistics
        // cache with a progress object of its own.
        MStudy.SetPointer(opened.Study.release());
        MStatistics = std::make_unique<BufferedStatistics::TBufferedStatistics>(
            Memory::TShared<Progress::TProgress>(new Progress::TProgress()));
        MTemplates = std::move(opened.Templates);
        MResDescTemplates = std::move(opened.ResDescTemplates);
        try {
            // If building the tree runs out of memory, the study is dropped again and the shortage
            // is reported.
            BuildStudyView();
        } catch (const std::bad_alloc&) {
            ReleaseStudy();
            NotEnoughMemory("show the study");
        }
    } catch (const Exceptions::EException& error) {
        // A damaged study that passed the checks: the reader goes on without it.
        ReleaseStudy();
        UpdateCaption();
        Dialogs().ShowMessage(this, TMessageKind::Error,
                                      "The study \"" + file.GetFullName() + "\" cannot be opened.\n" + error.what(),
                                      OpenStudyCaption);
        return false;
    }
    UpdateCaption();
    // Saved in the background: the list shows the study at once.
    MReopenList->Add(file.GetFullName());
    FillReopenMenu();
    return true;
}

// Clears everything shown of the study, then the objects that refer to it, and deletes the study
// last.
void TMainForm::ReleaseStudy() {
    TRACK("TMainForm::ReleaseStudy");
    // The tree's nodes and the pages point into the study: they go first.
    StudyView->clear();
    MNodeMap.Clear();
    // With the tree empty, no node is found, so the page, the title and the data grid are cleared.
    UpdateInfoView();
    MStatistics.reset();
    MTemplates.reset();
    MResDescTemplates.reset();
    MStudy.DeletePointer();
}

// The tests let the tree builder leave out tabs without content. The resource test is set only
// when the study has at least one resource-description template. For a resource it lists the index
// and name of each tab of the first template that has items and content.
void TMainForm::BuildStudyView() {
    TStudyContentTests tests;
    tests.StudyTab = [this](const Templates::TTab& tab) { return Views::HasTabContent(MStudy, tab, *MItemEditManager); };
    tests.FileDescriptionTab = [this](int datasetID, const Templates::TTab& tab) {
        return Views::HasFileDescTabContent(MStudy, datasetID, tab, *MItemEditManager);
    };
    if (MResDescTemplates && MResDescTemplates->Count() > 0) {
        tests.ResourceDescriptionTabs = [this](const Dravono::TExtResDef& definition) {
            std::vector<std::pair<int, std::string>> tabs;
            const ResDescTemplates::TTabGroup& group = MResDescTemplates->Template(0).TabGroup();
            for (int i = 0; i < group.TabCount(); ++i) {
                const ResDescTemplates::TTab& tab = group.Tab(i);
                if (tab.ItemCount() > 0 &&
                    Views::HasTabContent(definition.GetResourceDescription(), tab, *MResDescItemEditManager))
                    tabs.emplace_back(i, tab.GetName().GetValue());
            }
            return tabs;
        };
    }
    TStudyTreeBuilder(*StudyView, MNodeMap, *MStudy, MTemplates.get(), tests).Build();
    // If the builder selected no item, no selection signal fires, so the panel is cleared here.
    if (!StudyView->currentItem())
        UpdateInfoView();
}

void TMainForm::FillReopenMenu() {
    MReopenList->FillMenu([this](int position) { HistoryItemClick(position); }, ReopenMItem, "Ctrl+L");
}

void TMainForm::ReopenListChanged() {
    TRACK("TMainForm::ReopenListChanged");
    MReopenListNotifier->Broadcast();
}

void TMainForm::ReopenListReceived(qint64 senderID) {
    // A broadcast this reader sent itself skips the reload, because its list already holds the
    // change.
    if (senderID != MReopenListNotifier->GetID())
        MReopenList->Load();
    FillReopenMenu();
}

void TMainForm::HistoryItemClick(int position) {
    TRACK("TMainForm::HistoryItemClick");
    FileUtils::TFileName file(MReopenList->Get(position));
    // A file that no longer exists is reported and its entry is removed from the list and the
    // menu.
    if (FileUtils::FileExists(file)) {
        OpenStudy(file);
        return;
    }
    Dialogs().ShowMessage(this, TMessageKind::Warning,
                                  "'" + file.GetFullName() +
                                      "'\nCan't find the specified file. The file may have been moved or deleted.",
                                  OpenStudyCaption);
    MReopenList->Remove(position);
    FillReopenMenu();
}

} // namespace Reader
