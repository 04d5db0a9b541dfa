#include "reader/AboutForm.h"

#include "foundation/Tracker.h"
#include "reader/Dialogs.h"
#include "reader/Identity.h"
#include "reader/Pictures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace Reader {

namespace {

// Plain text keeps a text from being read as rich text. adjustSize fits the label to its text, so
// later code can use its real width.
QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QString& text) {
    QLabel* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->move(left, top);
    label->adjustSize();
    return label;
}

} // namespace

TAboutForm::TAboutForm() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    AboutImage = new QLabel(this);
    AboutImage->setObjectName("AboutImage");
    InfoPanel = new QWidget(this);
    InfoPanel->setObjectName("InfoPanel");
    // Without an automatic fill, the panel's white Window color is never painted.
    InfoPanel->setAutoFillBackground(true);
    QPalette palette = InfoPanel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    InfoPanel->setPalette(palette);

    ProductName = MakeLabel(InfoPanel, "ProductName", 8, 5, QString());
    Copyright = MakeLabel(InfoPanel, "Copyright", 8, 25, CopyrightNotice);
    Comments = MakeLabel(InfoPanel, "Comments", 8, 45, "Author:");
    AuthorLabel = MakeLabel(InfoPanel, "AuthorLabel", 48, 45, AuthorName);
    QFont link = AuthorLabel->font();
    link.setUnderline(true);
    AuthorLabel->setFont(link);
    QPalette linkPalette = AuthorLabel->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    AuthorLabel->setPalette(linkPalette);
    AuthorLabel->setCursor(Qt::PointingHandCursor);
    AuthorLabel->setWordWrap(true);
    // The label emits no clicks itself; its mouse releases reach eventFilter.
    AuthorLabel->installEventFilter(this);
    CompiledLabel = MakeLabel(InfoPanel, "CompiledLabel", 8, 65, QString());

    // These texts are set after creation, so each label is resized again to fit.
    CompiledLabel->setText(QString::fromStdString("Date of production: " + Identity::GetBuildDate()));
    CompiledLabel->adjustSize();
    ProductName->setText(QString::fromStdString(Identity::GetAppNameAndVersion()));
    ProductName->adjustSize();
    AboutImage->setPixmap(Reader::SplashPicture());
    AboutImage->resize(AboutImage->pixmap().size());
    AboutImage->move(0, 0);

    // The panel's height leaves room for the four label rows placed at tops 5 to 65.
    const int infoHeight = 84;
    setFixedSize(AboutImage->width(), AboutImage->height() + infoHeight);
    InfoPanel->setGeometry(0, AboutImage->height(), AboutImage->width(), infoHeight);
    // The link stands after "Author:", however wide the system font makes it.
    AuthorLabel->move(std::max(48, Comments->geometry().right() + 5), 45);
    // Stretches to 8 pixels before the panel's right edge, so word wrap keeps a long name inside
    // the panel.
    AuthorLabel->resize(InfoPanel->width() - AuthorLabel->x() - 8, AuthorLabel->height());
}

QString TAboutForm::AuthorMailAddress() {
    QUrl address("mailto:" + QString::fromStdString(Identity::GetSupportAddress()));
    QUrlQuery query;
    query.addQueryItem("subject",
                       QString::fromStdString(Identity::GetAppNameAndVersion() + " " + Identity::GetBuildDate()));
    address.setQuery(query);
    // Fully encoded, so the spaces and other special characters of the subject are percent-escaped
    // in the address.
    return address.toString(QUrl::FullyEncoded);
}

void TAboutForm::AuthorLabelClick() {
    TRACK("TAboutForm::AuthorLabelClick");
    Reader::Desktop().OpenUrl(QUrl(AuthorMailAddress(), QUrl::StrictMode));
}

// Escape closes the dialog. Any other key is marked unhandled instead of going to QDialog's own
// key handling.
void TAboutForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        close();
    else
        event->ignore();
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    // Acts on the release and consumes it; other events and objects go to QDialog's filter.
    if (watched == AuthorLabel && event->type() == QEvent::MouseButtonRelease) {
        AuthorLabelClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace Reader
