// Runs the reader's Export DDI command on one study as a user would: the
// reader's application and main window open the study named on the command
// line, and the command's save dialog is answered with OUTPUT. The command
// runs as in the program, on its worker thread with the statistics cache
// of the window.
//
// usage: reader-ddi-run STUDY OUTPUT
// Exit code 0 when the document was written, 2 when the study or the export
// was refused (the reader's message on standard error), 1 otherwise.
#include "foundation/FileUtils.h"
#include "foundation/Process.h"
#include "reader/Application.h"
#include "reader/ComponentSavers.h"
#include "reader/Dialogs.h"
#include "reader/GlobalsModule.h"
#include "reader/Identity.h"
#include "reader/MainForm.h"
#include "reader/Program.h"
#include "reader/ProgramEntry.h"

#include <iostream>
#include <optional>
#include <string>

namespace {

// Answers the save dialog with the output and keeps every message shown.
class TAnsweringDialogs : public Reader::ADialogs {
public:
    explicit TAnsweringDialogs(std::string output) : MOutput(std::move(output)) {}

    void ShowMessage(QWidget*, Reader::TMessageKind kind, const std::string& text, const std::string&) override {
        (kind == Reader::TMessageKind::Error ? Errors : Warnings) += text + "\n";
    }
    bool AskYesNo(QWidget*, const std::string&, const std::string&, bool) override { return false; }
    std::optional<Reader::TFileDialogResult> GetOpenFileName(QWidget*, const Reader::TFileDialogSettings&) override {
        return std::nullopt;
    }
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*, const Reader::TFileDialogSettings&) override {
        ++SaveDialogs;
        return Reader::TFileDialogResult{MOutput, 1};
    }

    std::string Errors;
    std::string Warnings;
    int SaveDialogs = 0;

private:
    std::string MOutput;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: reader-ddi-run STUDY OUTPUT\n";
        return 1;
    }
    const std::string study = argv[1];
    const std::string output = argv[2];
    int programArgc = 1;
    Reader::TReaderApplication application(programArgc, argv);
    // The catalogue lies beside the program.
    Shell::SetProgramPath(DRAVONO_BIN_DIR "/DravonoDataReader");
    TAnsweringDialogs dialogs(output);
    Reader::SetDialogs(&dialogs);
    Reader::Identity::SetArguments({"/NS", study});
    Reader::RegisterComponentSavers();
    Reader::GlobalsModule = new Reader::TGlobalsModule();

    {
        Reader::TMainForm form;
        form.Initialize();
        // What the action runs: it enables itself for the open study first,
        // as the window does whenever it goes idle.
        form.ExportDDIActionExecute();
    }
    delete Reader::GlobalsModule;
    Reader::GlobalsModule = nullptr;

    if (!dialogs.Errors.empty()) {
        std::cerr << dialogs.Errors << dialogs.Warnings;
        return 2;
    }
    std::cerr << dialogs.Warnings;
    if (dialogs.SaveDialogs == 0) {
        std::cerr << "The study was not opened, and no message said why.\n";
        return 1;
    }
    if (dialogs.SaveDialogs != 1 || !FileUtils::FileExists(FileUtils::TFileName(output))) {
        std::cerr << "The Export DDI command wrote no document.\n";
        return 1;
    }
    return 0;
}
