#pragma once

#include <istream>
#include <memory>

#include "drive/command.h"
#include "platform/windows/automation.h"

namespace loom::drive {

/// Plays a script in the program's idle moments, and asks it to quit at the end.
class Player {
public:
    Player(std::istream& script, CommandTable commands) : script_(script), commands_(std::move(commands)) {}

    /// The idle handler. It is entered again when a command runs a message loop.
    bool playNext();
    /// For when the application has ended; gives the exit status.
    int finish();

private:
    struct Playing {
        Call call;
        /// While a step runs: how many windows were disabled when it began, and when that was.
        std::optional<int> disabledAtStart;
        uint64_t startedAt = 0;
    };

    std::optional<std::string> readLine();
    std::optional<std::string> readCommandLine();
    void begin(const std::string& line);
    void runStep();
    bool leaveWaitingStep();
    void succeed();
    void fail(const Failure& failure);
    static void turnLoop();
    void askToQuit();

    std::istream& script_;
    CommandTable commands_;
    std::shared_ptr<Playing> playing_;
    std::string lastValue_;
    bool failed_ = false;
    int quitRequests_ = 0;
};

}  // namespace loom::drive
