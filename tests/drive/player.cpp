/*
 * Plays the script one step per idle call: a line becomes a Playing, its steps run in turn, and
 * succeed or fail prints the one reply. A step may run a message loop of its own, so playNext can
 * be entered again while runStep is still on the stack. The shared pointer playing_ and its
 * disabledAtStart tell these cases apart. Once the lines run out, each idle call asks the program
 * to quit, and finish settles the exit status.
 */
#include "drive/player.h"

#include <cstdlib>

#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"

namespace loom::drive {
namespace {

constexpr std::string_view kBlanks = " \t";
constexpr uint64_t kLongestStepMs = 120'000;
constexpr int kMostQuitRequests = 100;

int disabledWindowCount() { return int(std::ranges::count(topLevelWindows(), false, isWindowEnabled)); }

// For a text of blanks alone the search gives npos, which min turns into the size, so substr
// returns an empty view and does not throw.
std::string_view withoutLeadingBlanks(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

}  // namespace

bool Player::playNext() {
    // A set disabledAtStart means that a step is still running further up the stack. False leaves
    // it waiting; once it has been answered, the script goes on inside its message loop.
    if (playing_ && playing_->disabledAtStart && !leaveWaitingStep()) return false;
    if (playing_ && playing_->call.steps.empty()) succeed();
    if (playing_) {
        runStep();
    } else if (const std::optional<std::string> line = readCommandLine()) {
        begin(*line);
    } else {
        askToQuit();
    }
    return true;
}

// A command still playing when the program ends, such as one that closes it, counts as done unless
// a failure was noted. A command left in the script is an error.
int Player::finish() {
    if (playing_) succeed();
    if (const std::optional<std::string> line = readCommandLine())
        fail({"ended", "the program ended before: " + *line});
    return failed_ ? EXIT_FAILURE : EXIT_SUCCESS;
}

std::optional<std::string> Player::readLine() {
    std::string line;
    if (!std::getline(script_, line)) return std::nullopt;
    if (line.ends_with('\r')) line.pop_back();
    return line;
}

std::optional<std::string> Player::readCommandLine() {
    while (const std::optional<std::string> line = readLine()) {
        const std::string_view text = withoutLeadingBlanks(*line);
        if (!text.empty() && !text.starts_with('#')) return std::string(text);
    }
    return std::nullopt;
}

void Player::begin(const std::string& line) {
    const std::string name = line.substr(0, line.find_first_of(kBlanks));
    const auto command = commands_.find(name);
    if (command == commands_.end()) return fail({"usage", "there is no command " + name});

    playing_ = std::make_shared<Playing>();
    Call& call = playing_->call;
    // Just one blank is dropped after the name: "menu File/Save" gives "File/Save", and a bare
    // "menu" gives an empty argument.
    call.argument = line.substr(std::min(name.size() + 1, line.size()));
    call.lastValue = lastValue_;
    while (command->second.takesBlock) {
        const std::optional<std::string> next = readLine();
        if (!next) return fail({"usage", "the line with the dot is missing"});
        if (withoutLeadingBlanks(*next) == ".") break;
        call.block.push_back(*next);
    }
    // Playing the command is itself its first step, so a Failure it throws is caught in runStep.
    // The step refers to the call that holds it, which runStep keeps alive.
    call.then([&call, &play = command->second.play] { play(call); });
}

void Player::runStep() {
    const std::shared_ptr<Playing> playing = playing_;  // It may be over before the step returns.
    playing->disabledAtStart = disabledWindowCount();
    playing->startedAt = tickCount64();
    try {
        // A step that returns false stays at the front and runs again at a later idle moment.
        if (playing->call.steps.front()()) playing->call.steps.pop_front();
    } catch (const Failure& failure) {
        // If playing_ has changed, this command already had its reply, so the failure is printed
        // as a late error and leaves the newer command alone.
        if (playing == playing_) return fail(failure);
        printLine("late error " + failure.code + ' ' + failure.text);
        failed_ = true;
    } catch (...) {
        if (playing == playing_) fail({"internal", "the program met an internal error"});
        throw;
    }
    playing->disabledAtStart.reset();
}

/// The program is idle inside a step. Either it waits for the user in a modal dialog, or for time to pass.
bool Player::leaveWaitingStep() {
    // A modal dialog disables its owner: with none disabled at the start and one now, the command
    // is answered with ok and the next lines can work the dialog.
    if (disabledWindowCount() > *playing_->disabledAtStart) {
        succeed();
    } else if (tickCount64() - playing_->startedAt > kLongestStepMs) {
        fail({"timeout", "the command does not return"});
    }
    return !playing_;
}

void Player::succeed() {
    if (const std::optional<Failure> failure = takeNotedFailure()) return fail(*failure);
    // The exchange clears playing_ first, while the old pointer it returns keeps the call alive
    // until its value is copied.
    const std::optional<std::string> value = std::exchange(playing_, nullptr)->call.value;
    if (value) lastValue_ = *value;
    printLine(value && !value->empty() ? "ok " + *value : "ok");
    turnLoop();
}

void Player::fail(const Failure& failure) {
    playing_ = nullptr;
    failed_ = true;
    printLine("error " + failure.code + ' ' + failure.text);
    turnLoop();
}

/// Input that a user gives always ends in a message, after which the program's loop does its idle work, such
/// as bringing the main window's caption up to date; a command that called the program directly leaves a
/// message of its own for that.
void Player::turnLoop() {
    postCall({}, [] {});
}

void Player::askToQuit() {
    if (++quitRequests_ > kMostQuitRequests) {
        fail({"timeout", "the program does not quit"});
        std::_Exit(EXIT_FAILURE);
    }
    postQuitMessage(EXIT_SUCCESS);
}

}  // namespace loom::drive
