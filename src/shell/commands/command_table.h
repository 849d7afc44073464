// A command is a line in the table of its topic: its id, the rule that enables it, what it does, and perhaps
// the rule that checks it.
#pragma once

#include <functional>
#include <span>
#include <type_traits>

#include "platform/windows/keys.h"
#include "shell/commands/authoring_state.h"
#include "toolkit/commands/command_ids.h"

namespace loom {

using Now = const AuthoringState&;
using CommandRule = bool (*)(Now);

struct CommandCall {
    Command command = Command::None;
    AuthoringState now;
    /// Held while the command was chosen; none for a shortcut key.
    KeyModifiers modifiers;
};

/// A function that takes the call, or nothing. What it answers is ignored.
class CommandAction {
public:
    template <typename Function>
    CommandAction(Function function) {
        if constexpr (std::is_invocable_v<Function>) {
            run_ = [function](const CommandCall&) { (void)function(); };
        } else {
            run_ = function;
        }
    }

    void operator()(const CommandCall& call) const { run_(call); }

private:
    std::function<void(const CommandCall&)> run_;
};

struct CommandDef {
    CommandRange ids;
    CommandRule enabled;
    CommandAction run;
    CommandRule checked = nullptr;
};

using CommandTable = std::span<const CommandDef>;

// The topics, each in a file of its name. A new one is also listed in command_table.cpp.
CommandTable fileCommands();
CommandTable editCommands();
CommandTable viewCommands();
CommandTable flowlineCommands();
CommandTable libraryCommands();
CommandTable editorCommands();
CommandTable textCommands();
CommandTable runCommands();
CommandTable dialogCommands();
CommandTable findCommands();
CommandTable windowCommands();
CommandTable helpCommands();
CommandTable pluginCommands();

/// Null for an unknown command.
const CommandDef* findCommand(Command command);

// ---- Rules that many commands share

inline bool always(Now) { return true; }
inline bool never(Now) { return false; }
inline bool noModal(Now now) { return !now.modal; }
/// A modal window holds back only what would act on a course; without one nothing is held.
inline bool courseNotHeld(Now now) { return !now.course || !now.modal; }
inline bool hasCourse(Now now) { return now.course; }
inline bool courseIsFree(Now now) { return now.course && !now.modal; }
inline bool freeCourseHasIcons(Now now) { return courseIsFree(now) && now.courseHasIcons; }
inline bool hasTarget(Now now) { return bool(now.target); }
inline bool targetIsFree(Now now) { return now.target && !now.modal; }
inline bool canEditDisplay(Now now) { return now.editor.editable; }
bool shownFileHasIcons(Now now);

// ---- Actions that many commands share

/// Tells the author that the program lacks this command.
void notAvailable(const CommandCall& call);
/// Shows the window, or closes it when it is in front.
CommandAction toggling(WindowType type);
inline CommandAction toggling(DialogId dialog) { return toggling(windowTypeOf(dialog)); }

bool isWindowOpen(WindowType type);
/// A rule for the check mark of such a command.
template <auto kType>
bool whileOpen(Now) {
    return isWindowOpen(WindowType(kType));
}

}  // namespace loom
