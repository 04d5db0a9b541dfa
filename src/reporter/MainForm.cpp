/*
 * Builds the crash-report dialog with fixed English placeholder texts, then reads the crash
 * parameters, stamps the current memory status and loads the language file. On the first show from
 * the program the dialog centres itself and replaces the placeholders with language texts and the
 * crash message. Report writes an HTML page from the parameters and the raw language strings and
 * opens it with the desktop's default handler; any exception on that path ends the process through
 * FatalCurrentException.
 */
#include "reporter/MainForm.h"

#include "foundation/CrashReport.h"
#include "foundation/ParamsIO.h"
#include "foundation/Unicode.h"
#include "reporter/InternalError.h"
#include "reporter/LanguageFile.h"
#include "reporter/ReportPage.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace Mishlog {

namespace {

// Text for a widget: UTF-8, each CR LF as one line break.
QString FromUtf8(const std::string& text) {
    // The size is passed explicitly, so the whole string is converted, embedded zero bytes
    // included.
    QString result = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Language texts carry CR LF after "%n" expansion; the widgets want a single line break.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return result;
}

// A language text as UTF-8: the language file holds Windows-1252 bytes.
std::string LanguageText(int index) { return Unicode::AnsiToUTF8(GetLanguageString(index)); }

// A read-only plain-text box on the window's background.
QPlainTextEdit* NewTextBox(QWidget* parent, bool wrap, bool frame) {
    auto* box = new QPlainTextEdit(parent);
    box->setReadOnly(true);
    box->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The base colour is set to the window colour so the read-only boxes read like labels, not
    // input fields.
    box->setBackgroundVisible(false);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    box->setPalette(palette);
    // The info box drops its frame; the error box, made with frame true, keeps it.
    if (!frame)
        box->setFrameShape(QFrame::NoFrame);
    return box;
}

} // namespace

TMainForm::TMainForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Internal program error!");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    Image1->setFixedSize(32, 32);

    InfoEdit = NewTextBox(this, true, false);
    InfoEdit->setPlainText("This message is a result of an error in %s. We apologize for any inconvenience this "
                           "may have caused you. Click the Report button to report this error to %s, by doing "
                           "this we will have a better chance to fix this error.%nAfter sending the error report, "
                           "click the Close button.");
    // The info box keeps a fixed height, so the rest of the fixed 560 by 420 dialog goes to the
    // error box, which has stretch 1.
    InfoEdit->setFixedHeight(104);

    ErrorMessageLabel = new QLabel("Error information:", this);
    ErrorMessageLabel->setTextFormat(Qt::PlainText);
    ErrorMessageEdit = NewTextBox(this, false, true);
    ErrorMessageLabel->setBuddy(ErrorMessageEdit);

    ReportButton = new QPushButton("&Report", this);
    CloseButton = new QPushButton("&Close", this);
    // Report is the default button so Enter triggers it; Close is not auto-default, so focusing it
    // does not move the default.
    ReportButton->setDefault(true);
    ReportButton->setAutoDefault(true);
    CloseButton->setAutoDefault(false);
    connect(ReportButton, &QPushButton::clicked, this, &TMainForm::ReportButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMainForm::CloseButtonClick);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1, 0, Qt::AlignTop);
    top->addWidget(InfoEdit, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ReportButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ErrorMessageLabel);
    layout->addWidget(ErrorMessageEdit, 1);
    layout->addLayout(buttons);
    setFixedSize(560, 420);
    ReportButton->setFocus();

    // LoadLanguageFile may end the process through FatalInternalError when no language file is
    // found or the version is wrong, so construction may not return.
    MParams = Mishlog::LoadParams();
    // Taken now, at reporter start, to pair with the memory status stored before the crash.
    MParams.SetMemStatusAfter(Mishlog::GetMemoryStatus());
    LoadLanguageFile(MParams.GetLanguage().GetValue());
}

TMainForm::~TMainForm() = default;

void TMainForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system; only the first show from the program
    // centres the dialog and applies texts, and MTextsApplied keeps later shows from resetting
    // them.
    if (!event->spontaneous() && !MTextsApplied) {
        MTextsApplied = true;
        if (QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
        FormShow();
    }
}

void TMainForm::FormShow() {
    ApplyLanguageTexts();
    // The crash message is UTF-8 and goes in without language conversion.
    ErrorMessageEdit->setPlainText(FromUtf8(MParams.GetMessage().GetValue()));
    // A report needs an address the browser can post it to.
    ReportButton->setEnabled(IsReportAddress(MParams.GetReportURL().GetValue()));
    // Focus follows the enabled button, so the keyboard lands on one that can be used.
    if (ReportButton->isEnabled())
        ReportButton->setFocus();
    else
        CloseButton->setFocus();
}

void TMainForm::ApplyLanguageTexts() {
    std::string programName = MParams.GetProgramName().GetValue();
    std::string companyName = MParams.GetCompanyName().GetValue();
    // Text 0 holds one "%s" for the program name; text 3 holds two, program then company, so
    // ReplaceFirst runs twice in that order.
    setWindowTitle(FromUtf8(ReplaceFirst(LanguageText(0), "%s", programName)));
    ReportButton->setText(FromUtf8(LanguageText(1)));
    CloseButton->setText(FromUtf8(LanguageText(2)));
    std::string info = ReplaceFirst(LanguageText(3), "%s", programName);
    InfoEdit->setPlainText(FromUtf8(ReplaceFirst(info, "%s", companyName)));
    ErrorMessageLabel->setText(FromUtf8(LanguageText(4)));
}

void TMainForm::ReportButtonClick() {
    try {
        // Indexes 0 to 11 cover every text ComposeReportPage reads; they stay as the file's
        // Windows-1252 bytes, unlike the widget texts.
        std::vector<std::string> texts;
        for (int index = 0; index < 12; ++index)
            texts.push_back(GetLanguageString(index));
        FileUtils::TFileName page = WriteReportPage(MParams, texts);
        // The dialog closes only after the page was written and handed on; a write failure throws
        // before that.
        QDesktopServices::openUrl(QUrl::fromLocalFile(FromUtf8(page.GetFullName())));
        close();
    } catch (...) {
        // Called inside the catch block, because FatalCurrentException rethrows the exception
        // being handled.
        FatalCurrentException();
    }
}

void TMainForm::CloseButtonClick() { close(); }

} // namespace Mishlog
