// What editing operations need of the folders above. Each fills in its own at start-up, after `undoInit`.
#pragma once

#include <functional>

#include "toolkit/commands/edit_op.h"

namespace loom {

/// Both leave no undo record, handlers or hooks.
void undoInit();
void undoTerm();

/// False when nothing was done; then there is nothing to undo either.
using EditOpHandler = std::function<bool(EditOp&)>;
void editOpSetHandler(EditOpCode code, EditOpHandler handler);

struct EditOpHooks {
    // The map windows.
    /// `mapIconOfWindow`, also for a library window.
    std::function<IconId(Window)> mapOfWindow = [](Window) { return IconId(); };
    /// `mapCheckSelectionFor`: may the selection of a map window be cut, copied or cleared? Explains if not.
    std::function<bool(EditOp&)> selectionAllows = [](EditOp&) { return true; };
    /// Selects the attached icons of every selected icon in the lists of this one.
    std::function<void(IconId)> selectAttachedIcons = [](IconId) {};
    /// `mapSelectionSnapshot`: fills `selection` unless it is there. False when that fails.
    std::function<bool(EditOp&)> takeSelection = [](EditOp&) { return true; };
    /// Whether the icon to ungroup is an empty Map without a calculation, which is simply cleared.
    std::function<bool(const EditOp&)> ungroupsEmptyMap = [](const EditOp&) { return false; };
    /// `mapCannotUngroup`; asked after that.
    std::function<bool(const EditOp&)> cannotUngroup = [](const EditOp&) { return false; };
    std::function<FlowlineMarks()> saveMarks = [] { return FlowlineMarks(); };
    std::function<void(const FlowlineMarks&)> restoreMarks = [](const FlowlineMarks&) {};
    std::function<void(Window)> updateScrollBars = [](Window) {};

    // The icon clipboard and the library windows.
    /// Before Cut, Copy and Clear, and when the undo record is cleared: the icon clipboard forgets what it
    /// kept for undoing the last Cut or Clear.
    std::function<void()> forgetRemovedIcons = [] {};
    /// Shows the window of the library in that slot, and gives it.
    std::function<Window(FileIndex)> reopenLibraryWindow = [](FileIndex) { return Window(); };

    // The graphics editor and the presentation.
    /// Before an operation: their own undo steps no longer apply.
    std::function<void()> forgetEditorUndo = [] {};
    std::function<void()> forgetMovedObject = [] {};
};

EditOpHooks& editOpHooks();

}  // namespace loom
