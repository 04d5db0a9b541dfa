#pragma once

#include "reader/FormStateSaver.h"

#include <QRect>

class QSplitter;
class QWidget;

namespace Reader {

// The subkey of a component's per-screen state: its name, " at ", and the
// primary screen's width "x" height ("MainForm at 1280x1024").
std::string ResolutionKeyName(const QObject* component);

// The bounds of a window's inside moved, and shrunk when it can be resized
// (not below its minimum, unless the screen is smaller), so that the window
// with its frame lies within the available area of the screen under its
// middle, or of the primary screen when none is. Without any screen: the
// window's bounds as they are.
QRect FittedBounds(const QWidget* form, int left, int top, int width, int height);
// Gives the window the fitted bounds; on a screen smaller than its minimum
// size, the minimum gives way.
void FitIntoScreen(QWidget* form, int left, int top, int width, int height);

// A window: "Left", "Top" and, when it can be resized, "Width", "Height" and
// "Maximized" below its resolution subkey. The bounds are those of the window's
// inside, which, unlike its frame, are known before the window is first shown;
// they are fitted into the screen both when loaded and when saved.
// A window is resizable unless its minimum and maximum sizes are equal.
class TFormSaver : public TComponentSaver {
public:
    std::string GetClassName() const override { return "TFormSaver"; }
    bool Handles(const QObject* component) const override;
    void LoadComponent(Settings::TRegistry& registry, QObject* component) override;
    void SaveComponent(Settings::TRegistry& registry, QObject* component) override;
};

// A push button, check box or radio button (tool buttons excepted): its
// checked state under its name.
class TButtonControlSaver : public TComponentSaver {
public:
    std::string GetClassName() const override { return "TButtonControlSaver"; }
    bool Handles(const QObject* component) const override;
    void LoadComponent(Settings::TRegistry& registry, QObject* component) override;
    void SaveComponent(Settings::TRegistry& registry, QObject* component) override;
};

// A line or text edit: its text under its name.
class TCustomEditSaver : public TComponentSaver {
public:
    std::string GetClassName() const override { return "TCustomEditSaver"; }
    bool Handles(const QObject* component) const override;
    void LoadComponent(Settings::TRegistry& registry, QObject* component) override;
    void SaveComponent(Settings::TRegistry& registry, QObject* component) override;
};

// The side of a splitter whose widget it resizes; the widget on the other
// side takes the rest of the room.
enum class TSplitterSide { First, Last };
void SetSplitterSide(QSplitter* splitter, TSplitterSide side);
TSplitterSide GetSplitterSide(const QSplitter* splitter);

// A splitter: the width ("ControlWidth", horizontal splitter) or height
// ("ControlHeight", vertical splitter) of the widget it resizes, below its
// resolution subkey.
class TSplitterSaver : public TComponentSaver {
public:
    std::string GetClassName() const override { return "TSplitterSaver"; }
    bool Handles(const QObject* component) const override;
    void LoadComponent(Settings::TRegistry& registry, QObject* component) override;
    void SaveComponent(Settings::TRegistry& registry, QObject* component) override;

    // The widget the splitter resizes unless it was hidden or disabled itself, else null.
    static QWidget* FindControl(const QSplitter* splitter);
};

// A tab widget or stacked widget: the name of its current page under its name.
class TPageControlSaver : public TComponentSaver {
public:
    std::string GetClassName() const override { return "TPageControlSaver"; }
    bool Handles(const QObject* component) const override;
    void LoadComponent(Settings::TRegistry& registry, QObject* component) override;
    void SaveComponent(Settings::TRegistry& registry, QObject* component) override;
};

} // namespace Reader
