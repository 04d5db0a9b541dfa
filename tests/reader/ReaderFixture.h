#pragma once

#include "foundation/Process.h"
#include "foundation/TempFolder.h"
#include "platform/settings/SettingsWriter.h"
#include "reader/Application.h"
#include "reader/Dialogs.h"
#include "support/HangBound.h"

#include <QUrl>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one application object of the test program, created on first use.
inline Reader::TReaderApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "reader_tests";
    static char* argv[] = {name, nullptr};
    static Reader::TReaderApplication* application = new Reader::TReaderApplication(argc, argv);
    return *application;
}

// Answers the reader's dialogs from a script and records what was asked.
class TScriptedDialogs : public Reader::ADialogs {
public:
    struct TMessage {
        Reader::TMessageKind Kind;
        std::string Text;
        std::string Caption;
    };

    std::vector<TMessage> Messages;
    std::vector<Reader::TFileDialogSettings> OpenDialogs;
    // Answers of the open dialog in turn; nothing (cancel) once they run out.
    std::deque<std::optional<std::string>> OpenAnswers;

    void ShowMessage(QWidget*, Reader::TMessageKind kind, const std::string& text,
                     const std::string& caption) override {
        Messages.push_back({kind, text, caption});
    }
    bool AskYesNo(QWidget*, const std::string&, const std::string&, bool) override { return false; }
    std::optional<Reader::TFileDialogResult> GetOpenFileName(QWidget*,
                                                             const Reader::TFileDialogSettings& settings) override {
        OpenDialogs.push_back(settings);
        if (OpenAnswers.empty())
            return std::nullopt;
        std::optional<std::string> answer = OpenAnswers.front();
        OpenAnswers.pop_front();
        if (!answer)
            return std::nullopt;
        return Reader::TFileDialogResult{*answer, 1};
    }
    std::optional<Reader::TFileDialogResult> GetSaveFileName(QWidget*, const Reader::TFileDialogSettings&) override {
        return std::nullopt;
    }
};

class TRecordingDesktop : public Reader::ADesktop {
public:
    std::vector<QUrl> Opened;
    bool OpenUrl(const QUrl& url) override {
        Opened.push_back(url);
        return true;
    }
};

// A test with the application object, scripted dialogs, a recording desktop,
// its own settings folder, and the built program's folder as the program's
// own (where the catalogue lies).
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApplication();
        MPreviousDialogs = Reader::SetDialogs(&MDialogs);
        MPreviousDesktop = Reader::SetDesktop(&MDesktop);
        SetEnvironment("XDG_CONFIG_HOME", MFolder.Path("config"));
        // The reopen-list sockets of this test, out of reach of other readers.
        ::mkdir(MFolder.Path("runtime").c_str(), 0700);
        SetEnvironment("XDG_RUNTIME_DIR", MFolder.Path("runtime"));
        Shell::SetProgramPath(DRAVONO_BIN_DIR "/DravonoDataReader");
    }
    void TearDown() override {
        // What the test saved last (a reopen list, a layout) is written
        // behind it: it lands before the folder goes, and no write holds a
        // lock file of Qt's when the program ends and Qt takes its parts down.
        EXPECT_TRUE(::Settings::WaitForWrites(TestBounds::HangBound(std::chrono::seconds(30))));
        Shell::SetProgramPath("");
        for (auto it = MSavedEnvironment.rbegin(); it != MSavedEnvironment.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
        MSavedEnvironment.clear();
        Reader::SetDesktop(MPreviousDesktop);
        Reader::SetDialogs(MPreviousDialogs);
    }

    // Sets the variable until the test ends.
    void SetEnvironment(const std::string& name, const std::string& value) {
        const char* previous = std::getenv(name.c_str());
        MSavedEnvironment.emplace_back(name, previous ? std::optional<std::string>(previous) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

    std::string SettingsFile() const { return MFolder.Path("config/Dravono/Data Reader.ini"); }

    TTempFolder MFolder;
    TScriptedDialogs MDialogs;
    TRecordingDesktop MDesktop;

private:
    Reader::ADialogs* MPreviousDialogs = nullptr;
    Reader::ADesktop* MPreviousDesktop = nullptr;
    std::vector<std::pair<std::string, std::optional<std::string>>> MSavedEnvironment;
};
