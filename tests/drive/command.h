#pragma once

// What a command of the driver is, and what it can do while it is played.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace loom::drive {

/// Throw it to end a command with `error CODE TEXT`.
struct Failure {
    std::string code;
    std::string text;
};

/// For code that the application calls, through which nothing may be thrown: the command fails when it is
/// over.
void failCurrentCommand(Failure failure);
std::optional<Failure> takeNotedFailure();

/// One playing of a command. Texts are UTF-8; see `toUtf8` and `fromUtf8` for the program's own.
class Call {
public:
    /// All that follows the command's name.
    std::string argument;
    /// For a command that takes a block: the lines up to the one with a dot.
    std::vector<std::string> block;
    /// The VALUE of the last command that had one.
    std::string lastValue;
    /// The VALUE of this one.
    std::optional<std::string> value;

    std::vector<std::string> words() const;
    /// Fails unless the argument is exactly that many whole numbers.
    std::vector<int> numbers(size_t count) const;

    /// Prints a line of a listing.
    void list(std::string_view line, int depth = 0) const;

    /// Adds a step, which runs when the program has dealt with those before it and is idle again.
    void then(std::function<void()> step);
    /// Adds a step that runs at every idle moment until it answers true.
    void repeatUntil(std::function<bool()> step) { steps.push_back(std::move(step)); }
    /// For what happens in real time beside the program, such as a sound that the media library plays: adds
    /// a step that lets the program's clock move on a little at every idle moment until `done` answers true,
    /// for as long as a loaded machine may need, and then fails with what `late` says.
    void repeatPatiently(std::function<bool()> done, std::function<Failure()> late);

    std::deque<std::function<bool()>> steps;
};

/// `play` may call the application directly. When that opens a modal dialog, the command counts as done and
/// the script goes on inside the dialog.
struct Command {
    std::string help;  ///< Its arguments and what it does.
    std::function<void(Call&)> play;
    bool takesBlock = false;
};

using CommandTable = std::map<std::string, Command>;

/// Prints a line at once, with its control characters spelt out.
void printLine(std::string_view line);
std::string escaped(std::string_view text);
std::string unescaped(std::string_view text);

}  // namespace loom::drive
