#pragma once

#include "reader/widgets/Hint.h"

#include <QWidget>

#include <cstdint>

namespace Reader {

// A container that folds to a header strip and drops open again when its
// header is clicked. It docks to one side of its parent and opens away from
// it (Direction). The header holds the caption (turned for sideways panels)
// and an arrow pointing the way the next click moves the panel; resting the
// mouse on it shows ShowHintText or HideHintText. Content goes into
// GetContent(). The open size along the opening axis (the unhidden size U)
// is kept while folded.
//
// Sizes along the opening axis: folded, the header size HS (caption height
// + 2 x Margin + 2 with Bevel); open, HS + U. An open panel is never smaller
// than HS + 1; every resize of an open panel (by a splitter, a layout or the
// program) sets U.
class TDropDownPanel : public QWidget {
    Q_OBJECT
public:
    enum TDirection { drLeft, drRight, drUp, drDown };
    enum TArrowPosition { apLeft, apRight };
    enum THeaderPosition { hpStationary, hpMoving };
    // The identifiers of the direction cursors, by the way they point.
    enum TCursorId { CursorLeft = 13057, CursorRight = 13058, CursorUp = 13059, CursorDown = 13060 };

    explicit TDropDownPanel(QWidget* parent = nullptr);
    // Takes back a hint it requested, whose notices would reach it no more.
    ~TDropDownPanel() override;

    QWidget* GetContent() const { return MContent; }

    bool GetBevel() const { return MBevel; }
    void SetBevel(bool bevel);
    TDirection GetDirection() const { return MDirection; }
    void SetDirection(TDirection direction);
    bool GetHidden() const { return MHidden; }
    void SetHidden(bool hidden);
    std::uint8_t GetMargin() const { return MMargin; }
    void SetMargin(std::uint8_t margin);
    bool GetShowArrow() const { return MShowArrow; }
    void SetShowArrow(bool showArrow);
    TArrowPosition GetArrowPosition() const { return MArrowPosition; }
    void SetArrowPosition(TArrowPosition position);
    THeaderPosition GetHeaderPosition() const { return MHeaderPosition; }
    void SetHeaderPosition(THeaderPosition position);
    QString GetCaption() const { return MCaption; }
    void SetCaption(const QString& caption);
    QString HideHintText;
    QString ShowHintText;

    // The open size; setting it (as a stored layout does) resizes an open panel.
    int GetUnHiddenSize() const { return MUnHiddenSize; }
    void SetUnHiddenSize(int size);
    // HS: the header's thickness.
    int GetHiddenSize() const;
    // The header's inner area holding arrow and caption.
    QRect GetDrawRect() const;
    // The identifier of the cursor over the header (TCursorId).
    int GetDirectionCursor() const;
    // The side of the parent the panel docks to.
    Qt::Edge GetDockEdge() const;
    bool IsVerticalAxis() const { return MDirection == drUp || MDirection == drDown; }
    // Whether the next mouse move over the header may bring up a hint.
    bool GetHintEnabled() const { return MHintEnabled; }

signals:
    void DroppedDown();
    void Folded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Resize();
    void Realign();
    void Hide();
    void UnHide();
    void Dock();
    void WatchParent();
    int AxisSize() const;
    void SetAxisConstraints();
    int TextHeight() const;
    QRect DrawArrow(QPainter& painter);
    void DrawBevel(QPainter& painter);
    void DrawCaption(QPainter& painter, const QRect& rect);

    QWidget* MContent;
    QWidget* MWatchedParent = nullptr;
    bool MBevel = false;
    TDirection MDirection = drDown;
    bool MHidden = false;
    std::uint8_t MMargin = 3;
    bool MShowArrow = true;
    TArrowPosition MArrowPosition = apRight;
    THeaderPosition MHeaderPosition = hpStationary;
    QString MCaption;
    int MUnHiddenSize = 0;
    bool MHintEnabled = true;
    bool MResizing = false;
    THintState MHintState;
};

} // namespace Reader
