#include "shell/commands/executor.h"

#include "dialogs/control_panel/control_panel.h"
#include "displayedit/typing/text_in_edit.h"
#include "mapwin/map/title_editor.h"
#include "media/tools/menu_replace.h"
#include "media/tools/tool_launch.h"
#include "platform/controls/tool_tip.h"
#include "shell/commands/command_table.h"
#include "shell/commands/edit_commands.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

using enum Command;

/// These leave the text that is being typed into a display open.
constexpr CommandRange kAllowedWhileTyping[] = {
    Import,
    {Undo, Paste},
    {Clear, SelectAll},
    Toolbar,
    {Grid, SnapToGrid},
    Align,
    kFontCommands,
    {OtherFont, Scrolling},
    {NumberFormat, ApplyStyles},
    kSizeCommands,
    {OtherSize, SizeDown},
    Spelling,
    {LinesPalette, ColorsPalette},
    {Functions, Variables},
    {HelpPages, HelpPointer},
    About,
    {NewVariable, LoadFunctions},
};

/// The open dialogs are not told of these; those of Other Font and Other Size only once a choice was made.
constexpr CommandRange kUnannounced[] = {
    NewWithoutPalette, {NewProject, Open}, {Close, SaveAll}, ExportMedia, Exit, OtherFont, OtherSize, NewFile,
};

bool isAmong(Command command, std::span<const CommandRange> ranges) {
    return std::ranges::any_of(ranges, [command](CommandRange range) { return range.contains(command); });
}

bool execute(Command command, KeyModifiers modifiers) {
    withdrawToolTip();
    // A program that the settings bind to the command runs in its place; when it cannot start, the
    // command itself runs.
    if (menuReplaceFind(raw(command)) && toolRunCommand(raw(command))) {
        noteAuthoringChange();
        return true;
    }
    const CommandDef* def = findCommand(command);
    if (!def) return false;
    if (const std::optional<bool> answer = titleEditTakesCommand(command)) {
        noteAuthoringChange();
        return *answer;
    }
    if (command != Spelling && !mapEndTitleEdits()) return false;
    if (!isAmong(command, kAllowedWhileTyping) && !tbEndTextEditing()) return true;
    def->run({command, readAuthoringState(), modifiers});
    if (!isAmong(command, kUnannounced))
        dlgBroadcastEvent({.code = DlgEventCode::CommandRan, .value = raw(command)});
    noteAuthoringChange();
    return true;
}

}  // namespace

void cmdInit() {
    cmdSetExecutor([](Command command) { return execute(command, keyModifiers()); });
}

void cmdTerm() { cmdSetExecutor({}); }

bool cmdExecuteMessage(const Message& message) {
    const bool fromKey = message.notification() == Message::kFromAccelerator;
    return execute(Command(message.commandId()), fromKey ? KeyModifiers() : keyModifiers());
}

void noteAuthoringChange() {
    tbarSetDirty();
    controlPanelSetOutdated();
}

}  // namespace loom
