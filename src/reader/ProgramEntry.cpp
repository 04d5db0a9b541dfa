#include "reader/ProgramEntry.h"

#include "foundation/CrashReport.h"
#include "foundation/Exceptions.h"
#include "foundation/ShellHooks.h"
#include "foundation/StopRequest.h"
#include "foundation/ToString.h"
#include "foundation/Tracker.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/Application.h"
#include "reader/ComponentSavers.h"
#include "reader/Dialogs.h"
#include "reader/FatalErrors.h"
#include "reader/GlobalsModule.h"
#include "reader/Identity.h"
#include "reader/MainForm.h"
#include "reader/Program.h"
#include "reader/SplashForm.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

namespace Reader {

void RegisterComponentSavers() {
    TRACK("RegisterComponentSavers");
    TFormStateSaver::RegisterComponentSaver<TFormSaver>();
    TFormStateSaver::RegisterComponentSaver<TButtonControlSaver>();
    TFormStateSaver::RegisterComponentSaver<TSplitterSaver>();
    TFormStateSaver::RegisterComponentSaver<TPageControlSaver>();
}

namespace {

// The work area of the primary screen, without panels and docks; empty
// without a screen.
QSize DesktopWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(0, 0);
}

} // namespace

int ReaderMain(int& argc, char** argv) {
    std::set_terminate(ExceptionViolation);
    // Nothing to do when the program caught them before any library
    // initialised itself, as it does.
    Reader::TReaderApplication::CatchCloseRequests();
    TRACK("WinMain");
    try {
        Reader::TReaderApplication application(argc, argv);
        static Reader::TReaderShellHooks hooks;
        Shell::SetShellHooks(&hooks);
        std::vector<std::string> arguments;
        for (int i = 1; i < argc; ++i)
            arguments.push_back(argv[i]);
        Identity::SetArguments(arguments);

        std::unique_ptr<TSplashForm> splash;
        QCoreApplication::setApplicationName(QString::fromStdString(Identity::GetAppNameAndVersion()));

        QSize area = DesktopWorkArea();
        if (area.width() < MinimumDesktopWidth || area.height() < MinimumDesktopHeight) {
            // A close request answers the message as its close box does.
            TReaderApplication::CloseWindowsOnCloseRequests();
            ShowErrorBox("The minimum desktop area is to small for running " + Identity::GetAppName() +
                             ".\nMinimum size is " + ToString(MinimumDesktopWidth) + " by " +
                             ToString(MinimumDesktopHeight) + " pixels.\nTry increasing your screen resolution.",
                         "Could not start " + Identity::GetAppName());
            return 1;
        }

        // Settings that cannot be read are named once; the reader goes on without them.
        ::Settings::SetProblemReport([](const std::string& text) {
            const std::string line = "Warning: " + Identity::GetAppName() + ": " + text + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
        });
        RegisterComponentSavers();
        GlobalsModule = new TGlobalsModule();

        if (Identity::ShowSplash()) {
            splash = std::make_unique<TSplashForm>();
            splash->show();
            splash->repaint();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // Until now a close request has ended the program at once: from here
        // on there is a window whose layout it keeps.
        TReaderApplication::CloseWindowsOnCloseRequests();
        MainForm = new TMainForm();
        {
            TRACK("WinMain");
            if (Identity::ShowSplash()) {
                MainForm->setEnabled(false);
                TReaderApplication::PauseUnlessCloseRequested(1000);
            }
            try {
                MainForm->Initialize();
            } catch (const Shell::TStopRequest&) {
                // The study named on the command line was still opening. The
                // close request waits for the message loop, which closes the
                // windows as their close box does.
            }
            application.Run();
        }
        {
            TRACK("WinMain");
            delete MainForm;
            MainForm = nullptr;
        }
        {
            TRACK("WinMain");
            delete GlobalsModule;
            GlobalsModule = nullptr;
        }
        splash.reset();
        Shell::SetShellHooks(nullptr);
        return 0;
    } catch (const Shell::TStopRequest&) {
        // Stopped by a signal while it started up: no error.
        std::_Exit(0);
    } catch (const Exceptions::EException& exception) {
        TRACK("WinMain");
        ReportException(exception.GetExceptionInfo(), GetProgramInfo());
    } catch (const std::exception& exception) {
        TRACK("WinMain");
        ReportText(exception.what(), GetProgramInfo());
    } catch (...) {
        TRACK("WinMain");
        ReportText("Unknown error.", GetProgramInfo());
    }
    std::_Exit(3);
}

} // namespace Reader
