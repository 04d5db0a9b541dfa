/*
 * Runs the crash reporter's window and routes the foundation's message boxes, yes/no questions and
 * event pumping through Qt once an application object exists. RunReporter installs the fatal
 * handler first, so a failed check even before Qt starts ends in the internal-error path. It
 * returns 1 without building any window when the message file is missing. Otherwise it creates the
 * application, registers the hooks, shows the main form and runs the event loop; exceptions from
 * that code or from event delivery go to FatalCurrentException. The hooks are unregistered after
 * the window closes and before the hooks object is destroyed.
 */
#include "reporter/Reporter.h"

#include "foundation/CrashReport.h"
#include "foundation/FileUtils.h"
#include "foundation/Shell.h"
#include "reporter/InternalError.h"
#include "reporter/MainForm.h"

#include <QMessageBox>

#include <cstdlib>

namespace Mishlog {

int TReporterHooks::ShowMessage(Shell::TMessageKind kind, const std::string& text, const std::string& caption) {
    // A Qt message box needs the application object, so before it exists the base class's default
    // is used.
    if (!QApplication::instance())
        return TShellHooks::ShowMessage(kind, text, caption);
    QMessageBox box(kind == Shell::MESSAGE_ERROR ? QMessageBox::Critical : QMessageBox::Warning,
                    QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::Ok);
    // Plain text keeps '<' or '&' in crash texts as written instead of letting Qt read them as
    // rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    // The box has only an Ok button, so the result is always 1.
    return 1;
}

bool TReporterHooks::AskYesNo(const std::string& text, const std::string& caption, bool yesIsDefault) {
    if (!QApplication::instance())
        return TShellHooks::AskYesNo(text, caption, yesIsDefault);
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    // Any result other than Yes counts as no.
    return box.exec() == QMessageBox::Yes;
}

void TReporterHooks::ProcessMessages() {
    if (QApplication::instance())
        QApplication::processEvents();
}

TReporterApplication::TReporterApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Every event passes through here, so an exception thrown by any handler is caught before it
// unwinds through Qt's event loop.
bool TReporterApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        FatalCurrentException();
    }
}

void InstallReporterChecks() {
    // Failed checks reported by the foundation go to FatalInternalError with their text.
    Shell::SetFatalHandler([](const std::string& text) { FatalInternalError(text); });
}

int RunReporter(int argc, char** argv) {
    InstallReporterChecks();
    try {
        // Checked before the QApplication exists, so a missing file ends the program with 1 and
        // shows no window.
        if (!FileUtils::FileExists(Mishlog::GetMessageFileName()))
            return 1;
    } catch (...) {
        FatalCurrentException();
    }

    // QApplication takes argc by reference and may remove its own options from argv.
    TReporterApplication application(argc, argv);
    TReporterHooks hooks;
    // From here on the foundation's messages appear as Qt boxes.
    Shell::SetShellHooks(&hooks);
    try {
        // The form is built inside the try block, so a failure while building it is also handled
        // as an internal error.
        TMainForm window;
        window.show();
        application.exec();
    } catch (...) {
        FatalCurrentException();
    }
    // Cleared before the local hooks object goes out of scope, so the foundation keeps no pointer
    // to it.
    Shell::SetShellHooks(nullptr);
    return 0;
}

} // namespace Mishlog
