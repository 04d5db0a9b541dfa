#include "reader/ComponentSavers.h"

#include "platform/settings/Registry.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <numeric>

namespace Reader {

namespace {

const char* const SplitterSideProperty = "dravonoSplitterSide";

std::string Name(const QObject* component) { return component->objectName().toStdString(); }

bool IsResizable(const QWidget* form) { return form->minimumSize() != form->maximumSize(); }

// The screen under the middle of the bounds, else the primary screen. The
// bounds may come from anywhere: they are added up in 64 bits.
QScreen* ScreenOf(int left, int top, int width, int height) {
    const qint64 x = qint64(left) + width / 2;
    const qint64 y = qint64(top) + height / 2;
    QScreen* screen = nullptr;
    if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
        screen = QGuiApplication::screenAt(QPoint(int(x), int(y)));
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Places a length at Start within the room [Low, Low + Room): as far as it
// fits, else at Low.
int Place(int start, int length, int low, int room) {
    const qint64 last = qint64(low) + room - length;
    return last <= low ? low : int(std::clamp<qint64>(start, low, last));
}

// The frame the window system draws around the window's inside; none before
// the window is first shown.
QMargins FrameOf(const QWidget* form) {
    const QRect frame = form->frameGeometry(), inside = form->geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                    frame.bottom() - inside.bottom());
}

} // namespace

QRect FittedBounds(const QWidget* form, int left, int top, int width, int height) {
    QScreen* screen = ScreenOf(left, top, width, height);
    const QRect area = screen ? screen->availableGeometry().marginsRemoved(FrameOf(form)) : QRect();
    // Without a screen to fit into, the window stays as it is.
    if (area.isEmpty())
        return form->geometry();
    if (IsResizable(form)) {
        width = std::clamp(width, std::min(form->minimumWidth(), area.width()), area.width());
        height = std::clamp(height, std::min(form->minimumHeight(), area.height()), area.height());
    }
    return QRect(Place(left, width, area.x(), area.width()), Place(top, height, area.y(), area.height()), width,
                 height);
}

void FitIntoScreen(QWidget* form, int left, int top, int width, int height) {
    const QRect fitted = FittedBounds(form, left, top, width, height);
    // On a screen smaller than the window's minimum the minimum gives way.
    if (IsResizable(form))
        form->setMinimumSize(form->minimumSize().boundedTo(fitted.size()));
    if (fitted != form->geometry())
        form->setGeometry(fitted);
}

std::string ResolutionKeyName(const QObject* component) {
    QSize screen;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    return Name(component) + " at " + std::to_string(screen.width()) + "x" + std::to_string(screen.height());
}

// Windows ------------------------------------------------------------------

bool TFormSaver::Handles(const QObject* component) const {
    // Menus and tool tips are windows of their own too, but not forms.
    const QWidget* widget = qobject_cast<const QWidget*>(component);
    return widget && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

void TFormSaver::LoadComponent(Settings::TRegistry& registry, QObject* component) {
    QWidget* form = static_cast<QWidget*>(component);
    if (!registry.OpenKey(ResolutionKeyName(form), false))
        return;
    bool resizable = IsResizable(form);
    std::optional<int> left = registry.ReadInteger("Left");
    std::optional<int> top = registry.ReadInteger("Top");
    std::optional<int> width = resizable ? registry.ReadInteger("Width") : std::nullopt;
    std::optional<int> height = resizable ? registry.ReadInteger("Height") : std::nullopt;
    if (left || top || width || height) {
        QRect bounds = form->geometry();
        FitIntoScreen(form, left.value_or(bounds.x()), top.value_or(bounds.y()), width.value_or(bounds.width()),
                      height.value_or(bounds.height()));
    }
    if (resizable)
        if (std::optional<bool> maximized = registry.ReadBool("Maximized"))
            form->setWindowState(*maximized ? (form->windowState() | Qt::WindowMaximized)
                                            : (form->windowState() & ~Qt::WindowMaximized));
}

void TFormSaver::SaveComponent(Settings::TRegistry& registry, QObject* component) {
    QWidget* form = static_cast<QWidget*>(component);
    if (!registry.OpenKey(ResolutionKeyName(form), true))
        return;
    bool resizable = IsResizable(form);
    Qt::WindowStates state = form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    if (state == Qt::WindowNoState) {
        // A window the user moved partly off the screen is stored where it
        // will come back whole.
        const QRect shown = form->geometry();
        const QRect bounds = FittedBounds(form, shown.x(), shown.y(), shown.width(), shown.height());
        registry.WriteInteger("Left", bounds.x());
        registry.WriteInteger("Top", bounds.y());
        if (resizable) {
            registry.WriteInteger("Width", bounds.width());
            registry.WriteInteger("Height", bounds.height());
        }
    }
    if (resizable)
        registry.WriteBool("Maximized", (form->windowState() & Qt::WindowMaximized) != 0);
}

// Buttons ------------------------------------------------------------------

bool TButtonControlSaver::Handles(const QObject* component) const {
    return qobject_cast<const QAbstractButton*>(component) && !qobject_cast<const QToolButton*>(component);
}

void TButtonControlSaver::LoadComponent(Settings::TRegistry& registry, QObject* component) {
    if (std::optional<bool> checked = registry.ReadBool(Name(component)))
        static_cast<QAbstractButton*>(component)->setChecked(*checked);
}

void TButtonControlSaver::SaveComponent(Settings::TRegistry& registry, QObject* component) {
    registry.WriteBool(Name(component), static_cast<QAbstractButton*>(component)->isChecked());
}

// Edits --------------------------------------------------------------------

bool TCustomEditSaver::Handles(const QObject* component) const {
    return qobject_cast<const QLineEdit*>(component) || qobject_cast<const QPlainTextEdit*>(component) ||
           qobject_cast<const QTextEdit*>(component);
}

void TCustomEditSaver::LoadComponent(Settings::TRegistry& registry, QObject* component) {
    std::optional<std::string> text = registry.ReadString(Name(component));
    if (!text)
        return;
    QString value = QString::fromStdString(*text);
    if (QLineEdit* line = qobject_cast<QLineEdit*>(component))
        line->setText(value);
    else if (QPlainTextEdit* plain = qobject_cast<QPlainTextEdit*>(component))
        plain->setPlainText(value);
    else if (QTextEdit* edit = qobject_cast<QTextEdit*>(component))
        edit->setPlainText(value);
}

void TCustomEditSaver::SaveComponent(Settings::TRegistry& registry, QObject* component) {
    QString value;
    if (QLineEdit* line = qobject_cast<QLineEdit*>(component))
        value = line->text();
    else if (QPlainTextEdit* plain = qobject_cast<QPlainTextEdit*>(component))
        value = plain->toPlainText();
    else if (QTextEdit* edit = qobject_cast<QTextEdit*>(component))
        value = edit->toPlainText();
    registry.WriteString(Name(component), value.toStdString());
}

// Splitters ----------------------------------------------------------------

void SetSplitterSide(QSplitter* splitter, TSplitterSide side) {
    splitter->setProperty(SplitterSideProperty, side == TSplitterSide::Last ? 1 : 0);
    int index = side == TSplitterSide::First ? 0 : splitter->count() - 1;
    for (int i = 0; i < splitter->count(); ++i)
        splitter->setStretchFactor(i, i == index ? 0 : 1);
}

TSplitterSide GetSplitterSide(const QSplitter* splitter) {
    return splitter->property(SplitterSideProperty).toInt() == 1 ? TSplitterSide::Last : TSplitterSide::First;
}

bool TSplitterSaver::Handles(const QObject* component) const {
    return qobject_cast<const QSplitter*>(component) != nullptr;
}

namespace {

const char* const LaidOutProperty = "dravonoSplitterLaidOut";

// Marks a splitter once it has been shown at its size: before that, the
// sizes of its widgets are only what it guessed without room of its own.
class TLayoutWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* splitter = static_cast<QWidget*>(watched);
        if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && splitter->isVisible()) {
            splitter->setProperty(LaidOutProperty, true);
            deleteLater();
        }
        return false;
    }
};

// The mark is false while the splitter is watched, true once laid out.
void WatchLayout(QSplitter* splitter) {
    if (splitter->property(LaidOutProperty).isValid())
        return;
    splitter->setProperty(LaidOutProperty, false);
    splitter->installEventFilter(new TLayoutWatch(splitter));
}

bool WasLaidOut(const QSplitter* splitter) {
    return splitter->isVisible() || splitter->property(LaidOutProperty).toBool();
}

} // namespace

QWidget* TSplitterSaver::FindControl(const QSplitter* splitter) {
    if (splitter->count() < 2)
        return nullptr;
    QWidget* control = splitter->widget(GetSplitterSide(splitter) == TSplitterSide::First ? 0 : splitter->count() - 1);
    // The widget's own settings count, not those it takes from a hidden or
    // disabled window.
    return control && !control->isHidden() && !control->testAttribute(Qt::WA_ForceDisabled) ? control : nullptr;
}

void TSplitterSaver::LoadComponent(Settings::TRegistry& registry, QObject* component) {
    QSplitter* splitter = static_cast<QSplitter*>(component);
    WatchLayout(splitter);
    QWidget* control = FindControl(splitter);
    if (!control || !registry.OpenKey(ResolutionKeyName(splitter), false))
        return;
    bool horizontal = splitter->orientation() == Qt::Horizontal;
    std::optional<int> size = registry.ReadInteger(horizontal ? "ControlWidth" : "ControlHeight");
    if (!size || *size < 0)
        return;
    QList<int> sizes = splitter->sizes();
    int index = splitter->indexOf(control);
    int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    // The widget on the other side takes what is left; before the first
    // layout the splitter scales the sizes to its room, keeping the resized
    // widget, whose stretch factor is 0, at its size.
    int neighbour = index == 0 ? 1 : index - 1;
    int others = total - sizes[index] - sizes[neighbour];
    sizes[index] = *size;
    sizes[neighbour] = std::max(total - *size - others, 1);
    splitter->setSizes(sizes);
}

void TSplitterSaver::SaveComponent(Settings::TRegistry& registry, QObject* component) {
    QSplitter* splitter = static_cast<QSplitter*>(component);
    // A splitter never shown has sized nothing: what is stored stays.
    QWidget* control = WasLaidOut(splitter) ? FindControl(splitter) : nullptr;
    if (!control || !registry.OpenKey(ResolutionKeyName(splitter), true))
        return;
    if (splitter->orientation() == Qt::Horizontal)
        registry.WriteInteger("ControlWidth", control->width());
    else
        registry.WriteInteger("ControlHeight", control->height());
}

// Page controls ------------------------------------------------------------

bool TPageControlSaver::Handles(const QObject* component) const {
    return qobject_cast<const QTabWidget*>(component) || qobject_cast<const QStackedWidget*>(component);
}

void TPageControlSaver::LoadComponent(Settings::TRegistry& registry, QObject* component) {
    std::optional<std::string> name = registry.ReadString(Name(component));
    if (!name)
        return;
    QString page = QString::fromStdString(*name);
    if (QTabWidget* tabs = qobject_cast<QTabWidget*>(component)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->objectName() == page) {
                tabs->setCurrentIndex(i);
                return;
            }
    } else if (QStackedWidget* stack = qobject_cast<QStackedWidget*>(component)) {
        for (int i = 0; i < stack->count(); ++i)
            if (stack->widget(i)->objectName() == page) {
                stack->setCurrentIndex(i);
                return;
            }
    }
}

void TPageControlSaver::SaveComponent(Settings::TRegistry& registry, QObject* component) {
    QWidget* page = nullptr;
    if (QTabWidget* tabs = qobject_cast<QTabWidget*>(component))
        page = tabs->currentWidget();
    else if (QStackedWidget* stack = qobject_cast<QStackedWidget*>(component))
        page = stack->currentWidget();
    // A page control without a current page keeps what was stored before.
    if (page)
        registry.WriteString(Name(component), page->objectName().toStdString());
}

} // namespace Reader
