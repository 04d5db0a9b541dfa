#pragma once

#include <QDialog>

class QLabel;
class QWidget;

namespace Reader {

// The About box: the project's picture above the product name, the copyright,
// the author as a mail link and the date of production. Escape closes it.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* CopyrightNotice = "Copyright (C) 2005 Dravono. All rights reserved.";
    static constexpr const char* AuthorName = "The Dravono development team";

    TAboutForm();

    QLabel* AboutImage;
    QWidget* InfoPanel;
    QLabel* ProductName;
    QLabel* Copyright;
    QLabel* Comments;
    QLabel* AuthorLabel;
    QLabel* CompiledLabel;

    // The address the author link opens: a mail to the support address whose
    // subject names the program, its version and its build date.
    static QString AuthorMailAddress();
    void AuthorLabelClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Reader
