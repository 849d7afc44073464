// The commands that mean something else in each window: Undo to Select All, Group and Ungroup.
#include "shell/commands/edit_commands.h"

#include "engine/presentation/authoring_aids.h"
#include "mapwin/map/title_editor.h"
#include "platform/controls/edit.h"
#include "shell/commands/command_table.h"
#include "shell/commands/editor_commands.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Finds the edit action that means the same as a menu command. Paste Special, Group and Ungroup
// have none, and the callers below rely on getting nothing for them.
std::optional<EditAction> actionOf(Command command) {
    switch (command) {
    case Command::Undo: return EditAction::Undo;
    case Command::Cut: return EditAction::Cut;
    case Command::Copy: return EditAction::Copy;
    case Command::Paste: return EditAction::Paste;
    case Command::Clear: return EditAction::Clear;
    case Command::SelectAll: return EditAction::SelectAll;
    default: return std::nullopt;
    }
}

// ---- Rules

bool editorAllows(Now now, EditAction action) {
    const EditorState& editor = now.editor;
    switch (action) {
    case EditAction::Undo: return editor.canUndo;
    case EditAction::Cut:
    // Cut and Clear take something away and so need a display that may be changed, while Copy
    // below works on a linked one too.
    case EditAction::Clear: return editor.hasSelection && editor.editable;
    case EditAction::Copy: return editor.hasSelection;
    // Icons on the clipboard belong on a flowline, so they turn Paste off here whatever else the
    // editor could paste.
    case EditAction::Paste: return editor.canPaste && editor.editable && !now.library.clipboardHasIcons;
    case EditAction::SelectAll: return editor.hasObjects;
    }
    return false;
}

// Asked when neither a dialog nor a display being edited comes first. While a title is open, Cut,
// Copy, Clear and Paste are judged by its text and not by the selected icons.
bool iconsAllow(Now now, EditAction action) {
    const Window title = now.flowline.titleEdit;
    switch (action) {
    case EditAction::Undo:
        // One source with something to undo is enough. Which one is served is settled later:
        // titleEditTakesCommand() tries the title, then undo() goes through the others in its own
        // order.
        return undoAvailable() || isEditModified(title) || now.run.canUndoMove || now.editor.canUndo;
    case EditAction::Cut:
    case EditAction::Copy:
    case EditAction::Clear: return title ? canDoEditAction(title, action) : now.iconsSelected();
    case EditAction::Paste:
        if (title) return canDoEditAction(title, action);
        return now.inLibrary() ? now.library.canPaste
                               : now.flowline.showsPasteHand && now.library.clipboardHasIcons;
    // The title is not asked, because titleEditTakesCommand() leaves Select All to the icons.
    case EditAction::SelectAll: return now.inLibrary() ? shownFileHasIcons(now) : now.flowline.hasIcons;
    }
    return false;
}

// The action is a template argument so that each instance takes only the state, as the rules in
// the command table do. A dialog goes before the editor, and the editor before the icons.
template <EditAction kAction>
bool allows(Now now) {
    if (now.inDialog()) return now.dialogEdit.allows(kAction);
    return now.editing() ? editorAllows(now, kAction) : iconsAllow(now, kAction);
}

// Builds on the rule for Paste, so icons on the clipboard turn this off as well.
bool canPasteSpecial(Now now) { return editorAllows(now, EditAction::Paste) && !now.editor.textInEdit; }
bool canGroup(Now now) {
    return now.editing() ? now.editor.canGroup && now.editor.editable : now.flowline.selectionIsRun;
}
bool canUngroup(Now now) {
    return now.editing() ? now.editor.canUngroup && now.editor.editable : now.flowline.mapIsSelected;
}

// ---- Actions

void undo(const CommandCall& call) {
    if (call.now.inDialog()) return dlgEditCommand(call.now.active, EditAction::Undo);
    if (call.now.editor.canUndo) return editorEditCommand(call);
    // Comes before undoPerform(), so a move that can be taken back in the running piece hides an
    // older stored undo until it is dealt with.
    if (call.now.run.canUndoMove) return simShowSelectedObject();
    undoPerform();
}

/// The edit's own undo, and the title is stored. A condition that came back only in part might not compile,
/// so its typing is given up whole.
void undoTitleEdit(Window title) {
    if (title == mapTitleEditControl() && iconIsResponse(mapTitleEditIcon(), AttachKind::Conditional)) {
        mapTitleEditDiscard();
    } else {
        doEditAction(title, EditAction::Undo);
        // A title that cannot be ended keeps its editor open, and the stored undo is then left as
        // it is.
        if (!mapEndTitleEdits()) return;
    }
    undoClear();
}

// The returned action keeps its own copies of the code and flags, since it lives on in the table
// after this call has ended.
CommandAction performing(EditOpCode code, Flags<EditOpFlag> flags = {}) {
    return [=](const CommandCall& call) {
        const std::optional<EditAction> action = actionOf(call.command);
        // Group and Ungroup have no edit action, so they pass this line even with a dialog in
        // front.
        if (action && call.now.inDialog()) return dlgEditCommand(call.now.active, *action);
        if (call.now.editing()) return editorEditCommand(call);
        if (call.now.inMap() || call.now.inLibrary()) editOpPerform({.code = code, .flags = flags});
    };
}

}  // namespace

// The executor asks this before it ends the title edits and runs the table's action. An empty
// answer lets it go on with both.
std::optional<bool> titleEditTakesCommand(Command command) {
    const std::optional<EditAction> action = actionOf(command);
    if (!action || action == EditAction::SelectAll) return std::nullopt;
    const Window title = readAuthoringState().flowline.titleEdit;
    // An Undo with nothing to take back in the title goes on to undo(), which looks for another
    // source.
    if (!title || (action == EditAction::Undo && !canDoEditAction(title, *action))) return std::nullopt;
    // These commands leave the title open for more typing; only Undo goes on to end it.
    if (action != EditAction::Undo) {
        doEditAction(title, *action);
        return true;
    }
    undoTitleEdit(title);
    return false;
}

CommandTable editCommands() {
    using enum Command;
    // Static, so the actions that performing() makes are built once, at the first call.
    static const CommandDef table[] = {
        {Undo, allows<EditAction::Undo>, undo},
        {Cut, allows<EditAction::Cut>, performing(EditOpCode::Cut, EditOpFlag::FromMenu)},
        {Copy, allows<EditAction::Copy>, performing(EditOpCode::Copy)},
        {Paste, allows<EditAction::Paste>, performing(EditOpCode::Paste, EditOpFlag::FromMenu)},
        {PasteSpecial, canPasteSpecial, editorEditCommand},
        {Clear, allows<EditAction::Clear>, performing(EditOpCode::Clear, EditOpFlag::FromMenu)},
        {SelectAll, allows<EditAction::SelectAll>, performing(EditOpCode::SelectAll)},
        {Group, canGroup, performing(EditOpCode::Group)},
        {Ungroup, canUngroup, performing(EditOpCode::Ungroup)},
    };
    return table;
}

}  // namespace loom
