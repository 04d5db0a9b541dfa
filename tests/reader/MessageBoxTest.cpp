// The reader's own message box: a long message (a warning that names every
// variable of a wide dataset) shows its first lines and keeps the whole text
// under the details.
#include "ReaderFixture.h"

#include "reader/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

using MessageBoxTest = ReaderTest;

struct TShown {
    QString Text;
    QString Details;
};

// Shows Text in the Qt message box and closes it once it is up.
TShown ShowAndClose(const std::string& text) {
    TShown shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = {box->text(), box->detailedText()};
            box->accept();
        }
    });
    poll.start(10);
    Reader::Dialogs().ShowMessage(nullptr, Reader::TMessageKind::Warning, text, "Export");
    return shown;
}

TEST_F(MessageBoxTest, ALongMessageShowsItsFirstLinesAndTheWholeTextUnderTheDetails) {
    Reader::SetDialogs(nullptr); // the Qt dialogs; the fixture restores its own
    std::string text = "The export is complete, but the SPSS file cannot hold every missing value: these values "
                       "count as valid there.";
    for (int n = 1; n <= 30; ++n)
        text += "\nVariable_" + std::to_string(n) + "_äöü: 90 THRU HIGHEST";
    const TShown shown = ShowAndClose(text);
    const QStringList lines = shown.Text.split(u'\n');
    ASSERT_EQ(lines.size(), 22) << shown.Text.toStdString();
    EXPECT_EQ(lines[20].toStdString(), "Variable_20_äöü: 90 THRU HIGHEST");
    EXPECT_EQ(lines[21].toStdString(), "... and 10 more lines: see the details.");
    EXPECT_EQ(shown.Details.toStdString(), text);

    // Up to 24 lines it shows the message whole, without details.
    const std::string shorter = text.substr(0, text.find("\nVariable_24_"));
    const TShown whole = ShowAndClose(shorter);
    EXPECT_EQ(whole.Text.toStdString(), shorter);
    EXPECT_TRUE(whole.Details.isEmpty());
}

} // namespace
