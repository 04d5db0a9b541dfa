/*
 * Puts the reader's message boxes, file dialogs and desktop hand-off on Qt widgets, behind a
 * pointer that can be swapped. A file dialog is built from TFileDialogSettings: the filters become
 * Qt name filters, the 1-based index picks one, and the chosen file and filter index come back, or
 * nothing on cancel. Dialogs() and Desktop() use the installed implementation when one is set,
 * else a Qt one made on first use. SetDialogs and SetDesktop swap the pointer and return the
 * previous one, so a caller can put it back.
 */
#include "reader/Dialogs.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

namespace Reader {
namespace {

QString Text(const std::string& text) { return QString::fromUtf8(text); }

QStringList NameFilters(const TFileDialogSettings& settings) {
    QStringList filters;
    for (const TFileFilter& filter : settings.Filters) {
        // Qt separates patterns by spaces: "*.a;*.b" described as "Data" becomes "Data (*.a *.b)".
        QString patterns = Text(filter.Patterns).replace(';', ' ');
        filters << Text(filter.Description) + " (" + patterns + ")";
    }
    return filters;
}

// Strips one leading "*." or else one ".": "*.csv" and ".csv" both give "csv", and "csv" stays as
// it is.
std::string DefaultSuffix(const std::string& extension) {
    std::string suffix = extension;
    if (suffix.rfind("*.", 0) == 0)
        suffix.erase(0, 2);
    else if (suffix.rfind('.', 0) == 0)
        suffix.erase(0, 1);
    return suffix;
}

std::optional<TFileDialogResult> RunFileDialog(QWidget* parent, const TFileDialogSettings& settings, bool save) {
    QFileDialog dialog(parent, Text(settings.Title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Open dialogs get Qt's read-only option; save dialogs do not.
    dialog.setOption(QFileDialog::ReadOnly, !save);
    QStringList filters = NameFilters(settings);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside 1..size falls back to the first filter; with three filters, FilterIndex
        // 0 or 5 selects filters[0].
        int index = settings.FilterIndex >= 1 && settings.FilterIndex <= filters.size() ? settings.FilterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    std::string suffix = DefaultSuffix(settings.DefaultExtension);
    if (!suffix.empty())
        dialog.setDefaultSuffix(Text(suffix));
    if (!settings.InitialDirectory.empty())
        dialog.setDirectory(QFile::decodeName(settings.InitialDirectory.c_str()));
    if (!settings.FileName.empty())
        dialog.selectFile(QFile::decodeName(settings.FileName.c_str()));
    // An accepted dialog with no selected file counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TFileDialogResult result;
    result.FileName = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
    // Maps the chosen filter back to 1-based; when it is not in the list, for instance when no
    // filters were set, the result says 1.
    qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    result.FilterIndex = index >= 0 ? static_cast<int>(index) + 1 : 1;
    return result;
}

class TQtDialogs : public ADialogs {
public:
    void ShowMessage(QWidget* parent, TMessageKind kind, const std::string& text,
                     const std::string& caption) override {
        // A long message (a warning that names every variable of a wide
        // dataset) shows its first lines; the whole text is under the details.
        constexpr int ShownLines = 21;
        const QString whole = Text(text);
        const QStringList lines = whole.split(u'\n');
        QString shown = whole;
        // The cut happens only past ShownLines + 3 lines, so a text of up to 24 lines is shown
        // whole rather than trading a few lines for the note; 30 lines show 21 plus "... and 9
        // more lines".
        if (lines.size() > ShownLines + 3)
            shown = lines.mid(0, ShownLines).join(u'\n') +
                    QStringLiteral("\n... and %1 more lines: see the details.").arg(lines.size() - ShownLines);
        QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::Warning, Text(caption),
                        shown, QMessageBox::Ok, parent);
        // Plain text, so characters of markup in a message are shown as they are.
        box.setTextFormat(Qt::PlainText);
        if (shown != whole)
            box.setDetailedText(whole);
        box.exec();
    }

    bool AskYesNo(QWidget* parent, const std::string& text, const std::string& caption, bool yesIsDefault) override {
        QMessageBox box(QMessageBox::Question, Text(caption), Text(text), QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
        // Escape or the close box answers No.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<TFileDialogResult> GetOpenFileName(QWidget* parent, const TFileDialogSettings& settings) override {
        return RunFileDialog(parent, settings, false);
    }

    std::optional<TFileDialogResult> GetSaveFileName(QWidget* parent, const TFileDialogSettings& settings) override {
        return RunFileDialog(parent, settings, true);
    }
};

class TQtDesktop : public ADesktop {
public:
    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

// Function-local statics, made on the first call and then kept.
TQtDialogs& QtDialogs() {
    static TQtDialogs dialogs;
    return dialogs;
}

TQtDesktop& QtDesktop() {
    static TQtDesktop desktop;
    return desktop;
}

ADialogs*& InstalledDialogs() {
    static ADialogs* dialogs = nullptr;
    return dialogs;
}

ADesktop*& InstalledDesktop() {
    static ADesktop* desktop = nullptr;
    return desktop;
}

} // namespace

ADialogs::~ADialogs() = default;
ADesktop::~ADesktop() = default;

// The installed pointer is not owned; whoever installs it must reset it to null before destroying
// the object.
ADialogs& Dialogs() { return InstalledDialogs() ? *InstalledDialogs() : QtDialogs(); }

ADialogs* SetDialogs(ADialogs* dialogs) {
    ADialogs* previous = InstalledDialogs();
    InstalledDialogs() = dialogs;
    return previous;
}

ADesktop& Desktop() { return InstalledDesktop() ? *InstalledDesktop() : QtDesktop(); }

ADesktop* SetDesktop(ADesktop* desktop) {
    ADesktop* previous = InstalledDesktop();
    InstalledDesktop() = desktop;
    return previous;
}

} // namespace Reader
