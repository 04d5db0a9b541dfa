#pragma once

#include "foundation/MishlogParams.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Mishlog {

// The reporter's only window: the error message of the crash, an
// explanation, and the buttons Report and Close.
class TMainForm : public QDialog {
    Q_OBJECT

public:
    // Reads the crash message beside the program, records the memory status
    // after the crash and loads the language file of the message's language.
    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;

    QPushButton* ReportButton;
    QPushButton* CloseButton;
    QPlainTextEdit* InfoEdit;
    QLabel* Image1;
    QPlainTextEdit* ErrorMessageEdit;
    QLabel* ErrorMessageLabel;

    const Mishlog::TParams& GetParams() const { return MParams; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void ReportButtonClick();
    void CloseButtonClick();

private:
    void FormShow();
    void ApplyLanguageTexts();

    Mishlog::TParams MParams;
    bool MTextsApplied = false;
};

} // namespace Mishlog
