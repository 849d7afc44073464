// A test inside the whole program, for the folders from the engine up:
//
//     TEST_F(ApplicationTest, SavingTakesTheStarOff) {
//         play("save " + folder.hostPath("a.c6p"));
//         EXPECT_EQ(valueOf("title"), "Courseloom: a.c6p");
//     }
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "core/alerts/alert_presenter.h"
#include "core/files/fs_paths.h"
#include "drive/alert_commands.h"
#include "drive/player.h"
#include "drive/topics.h"
#include "platform/base/scope.h"
#include "platform/system/clock.h"
#include "platform/windows/automation.h"
#include "shell/app/application.h"
#include "shell/app/main_loop.h"
#include "support/patience.h"
#include "support/temp_folder.h"
#include "toolkit/commands/commands.h"

namespace loom {

/// Starts the program as `drive` does: with a new course, fresh settings and an injected clock. Between plays
/// a test may call the program directly; alerts are then printed and answered too.
class ApplicationTest : public testing::Test {
protected:
    ApplicationTest() : previousPresenter_(setAlertPresenter({})) {
        drive::takeOverAlerts();
        if (const std::optional<FileRef> settings = settingsFileRef()) (void)fsDelete(*settings);
        restartApplication();
    }

    ~ApplicationTest() override {
        application_.reset();
        setAlertPresenter(previousPresenter_);
    }

    /// Ends the program and starts it again, with the settings that it has left.
    void restartApplication() {
        application_.reset();
        application_.emplace();
        cmdExecute(Command::NewWithoutPalette);
    }

    /// Plays commands of the driver, one a line, and gives what they print. The test fails when one of them
    /// does. A modal dialog that is still open at the end is cancelled.
    std::string play(const std::string& script) {
        std::istringstream input(script);
        std::ostringstream output;
        int status = 0;
        {
            const ScopeExit restore([previous = std::cout.rdbuf(output.rdbuf())] {
                std::cout.rdbuf(previous);
                setIdleHandler({});
            });
            drive::Player player(input, commands);
            setIdleHandler([&player](IdleKind) { return player.playNext(); });
            runMainLoop();
            status = player.finish();
        }
        EXPECT_EQ(status, 0) << script << "\n-- gave --\n" << output.str();
        return output.str();
    }

    /// Lets the program run on the injected clock, a quarter of a second at a time, until `done` says so,
    /// for what another program makes happen in real time. Whether it did.
    bool runUntil(const std::function<bool()>& done) {
        return test::waitUntil([&] {
            play("wait 250");
            return done();
        });
    }

    /// The VALUE of the script's last command.
    std::string valueOf(const std::string& script) {
        std::istringstream output(play(script));
        std::string last;
        for (std::string line; std::getline(output, line);) last = line;
        return last.starts_with("ok ") ? last.substr(3) : "";
    }

    TempFolder folder;
    InjectedClock clock;
    /// A test may add commands of its own.
    drive::CommandTable commands = drive::allCommands();

private:
    AlertPresenter previousPresenter_;
    std::optional<Application> application_;
};

}  // namespace loom
