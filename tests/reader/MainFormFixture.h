#pragma once

#include "ReaderFixture.h"

#include "reader/ComponentSavers.h"
#include "reader/FormStateSaver.h"
#include "reader/GlobalsModule.h"
#include "reader/Identity.h"
#include "reader/Program.h"
#include "reader/ProgramEntry.h"

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>

// Saves a screenshot into the build's screenshots folder for a person to
// look at.
inline void SaveScreenshot(const QImage& image, const std::string& name) {
    const std::string folder = DRAVONO_BIN_DIR "/../screenshots";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString(folder + "/" + name + ".png"));
}

// A main-window test: the component savers and the global data module exist,
// as the program entry makes them before the window.
class MainFormTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        Reader::TFormStateSaver::UnRegisterComponentSavers();
        Reader::RegisterComponentSavers();
        Reader::GlobalsModule = new Reader::TGlobalsModule();
    }
    void TearDown() override {
        delete Reader::GlobalsModule;
        Reader::GlobalsModule = nullptr;
        Reader::TFormStateSaver::UnRegisterComponentSavers();
        Reader::Identity::SetArguments({});
        Reader::SetStartingUp(true);
        ReaderTest::TearDown();
    }
};

