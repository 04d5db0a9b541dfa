#pragma once

// A study in a temporary folder, exported by study-export and read back by
// programs that share no code with ours.

#include "foundation/TempFolder.h"
#include "support/Peer.h"
#include "support/RunCommand.h"

#include <gtest/gtest.h>

#include <string>

class TPeerExports : public ::testing::Test {
protected:
    // Study: the study's file name in the folder; SetUp of the test writes it.
    explicit TPeerExports(const std::string& study) : MStudy(MFolder.Path(study)) {}

    const std::string& Study() const { return MStudy; }

    // Exports the study as Type into Output in the folder; the output's path.
    std::string Export(const std::string& type, const std::string& output) {
        const TCommandRun run = RunTool(MFolder, "study-export", {type, MFolder.Path(output), MStudy});
        EXPECT_EQ(run.ExitCode, 0) << type << ": " << run.Err;
        return MFolder.Path(output);
    }

    // Runs Program on Script with one argument; it prints what it found.
    TCommandRun Run(const std::string& program, const std::string& script, const std::string& argument) {
        const std::string path = MFolder.Write("check", script);
        return RunPeer(program + " " + ShellQuoted(path) + " " + ShellQuoted(argument));
    }

    TTempFolder MFolder;
    const std::string MStudy;
};
