#pragma once

#include <QWidget>

namespace Reader {

class TAnimation;

// The busy window shown while the main window opens a study or exports. The
// user cannot close it; it goes when its owner deletes it.
class TProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* owner = nullptr);

    Reader::TAnimation* Animate;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace Reader
