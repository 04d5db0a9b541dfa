#pragma once

#include <optional>
#include <string>
#include <vector>

class QUrl;
class QWidget;

namespace Reader {

enum class TMessageKind { Error, Warning };

// One file type of a file dialog: its description and patterns ("*.Dravono").
struct TFileFilter {
    std::string Description;
    std::string Patterns;
};

struct TFileDialogSettings {
    std::string Title;
    std::vector<TFileFilter> Filters;
    // 1-based, as the dialogs of the reader count file types.
    int FilterIndex = 1;
    // Added to a typed name without an extension (leading "*." or "." ignored).
    std::string DefaultExtension;
    std::string InitialDirectory;
    std::string FileName;
};

struct TFileDialogResult {
    std::string FileName;
    int FilterIndex = 1;
};

// Every message box and file dialog of the reader. The program uses the Qt
// dialogs; tests install an implementation that answers from a script.
class ADialogs {
public:
    virtual ~ADialogs();

    virtual void ShowMessage(QWidget* parent, TMessageKind kind, const std::string& text,
                             const std::string& caption) = 0;
    // True when the user chose Yes.
    virtual bool AskYesNo(QWidget* parent, const std::string& text, const std::string& caption,
                          bool yesIsDefault) = 0;
    // An existing file, or nothing when the user cancelled.
    virtual std::optional<TFileDialogResult> GetOpenFileName(QWidget* parent, const TFileDialogSettings& settings) = 0;
    // A target file, or nothing when the user cancelled; the caller asks before overwriting.
    virtual std::optional<TFileDialogResult> GetSaveFileName(QWidget* parent, const TFileDialogSettings& settings) = 0;
};

// Hands addresses and files to the desktop (browser, mail program, viewer).
class ADesktop {
public:
    virtual ~ADesktop();
    // False when the desktop could not take it.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

ADialogs& Dialogs();
// Installs dialogs (not owned) and returns the previous ones; null restores the Qt dialogs.
ADialogs* SetDialogs(ADialogs* dialogs);

ADesktop& Desktop();
ADesktop* SetDesktop(ADesktop* desktop);

} // namespace Reader
