/*
 * Gives commands their tools: reading arguments, printing lines, and adding steps that run later.
 * A command's steps are functions that answer true when finished, and both `then` and
 * `repeatPatiently` build on `repeatUntil`. Failures are thrown, or noted for later where the
 * application is the caller.
 */
#include "drive/command.h"

#include <charconv>
#include <chrono>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/system/clock.h"
#include "support/patience.h"

namespace loom::drive {
namespace {

// The two strings belong together by position: the letter at an index spells the control character
// at the same index.
constexpr std::string_view kControlCharacters = "\r\n\t";
constexpr std::string_view kControlLetters = "rnt";
/// What a patient step lets the program's clock move on between two looks.
constexpr uint32_t kPatientStepMs = 5;

std::optional<Failure> notedFailure;

}  // namespace

void failCurrentCommand(Failure failure) { notedFailure = std::move(failure); }
// Taking the failure also clears it, so it cannot count against the next command.
std::optional<Failure> takeNotedFailure() { return std::exchange(notedFailure, std::nullopt); }

std::vector<std::string> Call::words() const {
    std::istringstream in(argument);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

std::vector<int> Call::numbers(size_t count) const {
    std::vector<int> all;
    for (const std::string& word : words()) {
        const char* end = word.data() + word.size();
        // The number is parsed straight into the new element. Checking that parsing reached the
        // end rejects words such as "12x".
        const auto parsed = std::from_chars(word.data(), end, all.emplace_back());
        if (parsed.ec != std::errc() || parsed.ptr != end)
            throw Failure{"usage", word + " is not a whole number"};
    }
    if (all.size() != count) throw Failure{"usage", "it takes " + std::to_string(count) + " numbers"};
    return all;
}

void Call::list(std::string_view line, int depth) const {
    printLine(std::string(2 * (depth + 1), ' ').append(line));
}

void Call::then(std::function<void()> step) {
    repeatUntil([step = std::move(step)] {
        step();
        return true;
    });
}

void Call::repeatPatiently(std::function<bool()> done, std::function<Failure()> late) {
    // The limit runs from when the step is added, not from its first look.
    const auto giveUp = std::chrono::steady_clock::now() + test::kPatience;
    repeatUntil([done = std::move(done), late = std::move(late), giveUp] {
        // Asked before the time is checked, so a result that arrives at the last moment still
        // counts.
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= giveUp) throw late();
        // Both clocks have to advance: the program's own, and real time for what happens beside
        // it.
        clockSleep(kPatientStepMs);
        std::this_thread::sleep_for(test::kLookInterval);
        return false;
    });
}

void printLine(std::string_view line) { std::cout << escaped(line) << std::endl; }

std::string escaped(std::string_view text) {
    std::string spelt;
    for (char c : text) {
        const size_t control = kControlCharacters.find(c);
        spelt +=
            control == std::string_view::npos ? std::string{c} : std::string{'\\', kControlLetters[control]};
    }
    return spelt;
}

std::string unescaped(std::string_view text) {
    std::string plain;
    for (size_t at = 0; at < text.size(); ++at) {
        // A backslash at the very end has nothing to combine with and stays as it is.
        if (text[at] != '\\' || at + 1 == text.size()) {
            plain += text[at];
        } else if (const size_t control = kControlLetters.find(text[at + 1]);
                   control != std::string_view::npos) {
            plain += kControlCharacters[control];
            ++at;
        } else {
            // A doubled backslash becomes one. Before an unknown letter the backslash is kept and
            // the letter follows in the next round, so \q stays \q.
            plain += '\\';
            if (text[at + 1] == '\\') ++at;
        }
    }
    return plain;
}

}  // namespace loom::drive
