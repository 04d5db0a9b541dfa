// The main window's export commands: enabling them and handing them what the
// window knows (the open study, the selected tree node, the statistics cache).
#include "reader/MainForm.h"

#include "reader/commands/DocumentExportCommands.h"
#include "reader/commands/ExportDatasetCommand.h"
#include "study/Study.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>

namespace Reader {

void TMainForm::ConnectExportActions() {
    connect(ExportDatasetAction, &QAction::triggered, this, &TMainForm::ExportDatasetActionExecute);
    connect(ExportDDIAction, &QAction::triggered, this, &TMainForm::ExportDDIActionExecute);
    connect(ExportDCAction, &QAction::triggered, this, &TMainForm::ExportDCActionExecute);
    connect(ExportAllDCAction, &QAction::triggered, this, &TMainForm::ExportAllDCActionExecute);
    // Whenever the window thread goes idle, as actions are updated elsewhere.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TMainForm::UpdateExportActions);
}

void TMainForm::UpdateExportActions() {
    // Not while a busy window or a message box holds the input: a worker
    // thread may be reading the study.
    if (QApplication::activeModalWidget())
        return;
    const Dravono::TStudy* study = GetStudy();
    ExportDatasetAction->setEnabled(ExportDatasetID(study, SelectedNode()) != 0);
    ExportDDIAction->setEnabled(study != nullptr);
    ExportDCAction->setEnabled(study && SelectedResource(SelectedNode()));
    ExportAllDCAction->setEnabled(study != nullptr);
}

void TMainForm::ExportDatasetActionExecute() {
    UpdateExportActions();
    if (!ExportDatasetAction->isEnabled())
        return;
    ExportDatasetCommand(this, *MStudy, ExportDatasetID(GetStudy(), SelectedNode()));
}

void TMainForm::ExportDDIActionExecute() {
    UpdateExportActions();
    if (ExportDDIAction->isEnabled())
        ExportDDICommand(this, MStudy, MStatistics.get());
}

void TMainForm::ExportDCActionExecute() {
    UpdateExportActions();
    if (ExportDCAction->isEnabled())
        ExportDCCommand(this, *MStudy, *SelectedResource(SelectedNode()));
}

void TMainForm::ExportAllDCActionExecute() {
    UpdateExportActions();
    if (ExportAllDCAction->isEnabled())
        ExportAllDCCommand(this, *MStudy);
}

} // namespace Reader
