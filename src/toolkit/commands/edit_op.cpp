/*
 * Carries out editing operations and keeps a single undo record. `editOpPerform` completes a
 * record from the windows and checks the selection, then `editOpApply` stores it, runs the handler
 * for its code and stores what the handler has left in it. Undo takes a copy of the record, turns
 * its code into the inverse and applies that in the same way, so the result becomes the next
 * record. Handlers and hooks share one state with the record, and `undoInit` resets all of it, so
 * they are installed after that call.
 */
#include "toolkit/commands/edit_op.h"

#include <map>

#include "core/alerts/alerts.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/host.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using enum EditOpCode;

struct UndoState {
    EditOp record;
    /// Counts the changes of the record, so that an operation can tell whether its handler made one.
    unsigned revision = 0;
    std::map<EditOpCode, EditOpHandler> handlers;
    EditOpHooks hooks;
} state;

bool isOneOf(EditOpCode code, std::initializer_list<EditOpCode> codes) {
    return std::ranges::find(codes, code) != codes.end();
}

bool takesSelectionAway(EditOpCode code) { return isOneOf(code, {Cut, Copy, Clear}); }

bool actsOnSelection(EditOpCode code) {
    return takesSelectionAway(code) || isOneOf(code, {Group, Ungroup, SetColor});
}

/// These leave selected what their inverse has to act on.
bool makesNewSelection(EditOpCode code) {
    return isOneOf(code, {Paste, UndoCut, UndoClear, Group, Ungroup, Insert, PasteModel, PlaceLinked,
                          AddCopyToLibrary, PlaceCopy, CopyBetweenLibraries, MapInsert, RestoreCut});
}

// Applied again and again this settles into a pair. Paste is undone by Cut, Cut by UndoCut, and
// UndoCut by Cut, so redoing a Paste runs UndoCut. Codes without a case give None, for which Undo
// runs no handler.
EditOpCode inverseOf(EditOpCode code) {
    switch (code) {
    case Cut: return UndoCut;
    case Clear: return UndoClear;
    case Paste:
    case UndoCut:
    case RestoreCut: return Cut;
    case PasteModel:  // Not a Cut, which would cost the author what the clipboard holds.
    case UndoClear:
    case Insert:
    case PlaceLinked:
    case LibraryInsert:
    case AddCopyToLibrary:
    case PlaceCopy:
    case CopyBetweenLibraries:
    case MapInsert: return Clear;
    case Move:
    case Rename:
    case MoveBetweenLibraries:
    case SetLinkName:
    case SetDescription:
    case SetColor: return code;
    case Group: return Ungroup;
    case Ungroup: return Group;
    case AddToLibrary: return UnlinkToCopy;
    case UnlinkToCopy: return AddToLibrary;
    case RelinkFromMap:
    case Relink: return UndoRelink;
    case UndoRelink: return Relink;
    case LibraryUpdates: return UndoLibraryUpdates;
    case UndoLibraryUpdates: return LibraryUpdates;
    default: return None;
    }
}

// ---- Completing a record

void aimAtMapOfIcon(EditOp& op) {
    op.mapIcon = iconFlowOwnerOf(op.icon);
    // A library window is found by the number of its file, a map window by the id of the icon it
    // shows.
    op.window = op.mapIcon == libraryRoot(op.icon.file())
                    ? wndFindByTypeId(WindowType::Library, raw(op.icon.file()))
                    : wndFindByTypeId(WindowType::Map, op.mapIcon.bits());
    op.windowType = wndTypeOf(op.window);
}

// Fills in only what the caller left empty, apart from the window type.
void aimAtWindow(EditOp& op) {
    if (!op.window) op.window = wndTopChild();
    if (!op.mapIcon) op.mapIcon = state.hooks.mapOfWindow(op.window);
    op.windowType = wndTypeOf(op.window);
}

void complete(EditOp& op) {
    // The handler sees only Relink. The icons change places before the map is looked up, because
    // the lookup goes by `icon`.
    if (op.code == RelinkFromMap) {
        std::swap(op.icon, op.secondIcon);
        aimAtMapOfIcon(op);
        op.code = Relink;
        op.secondWindow = op.window;
    } else if (isOneOf(op.code, {Rename, Relink, SetLinkName, SetDescription})) {
        aimAtMapOfIcon(op);
    } else if (op.code == AddToLibrary || !op.flags.has(EditOpFlag::WithoutWindow)) {
        aimAtWindow(op);
    }
    if (!op.listMap) op.listMap = op.mapIcon;
}

// Relies on `complete` having set `listMap` and `windowType`.
bool prepareSelection(EditOp& op) {
    if (!takesSelectionAway(op.code)) return true;
    if (op.flags.has(EditOpFlag::WithoutWindow)) {
        state.hooks.selectAttachedIcons(op.listMap);
        return true;
    }
    return op.windowType != WindowType::Map || state.hooks.selectionAllows(op);
}

// ---- Carrying it out

bool runHandler(EditOp& op) {
    // A code without a handler counts as a failure, which leaves nothing to undo.
    const auto handler = state.handlers.find(op.code);
    return handler != state.handlers.end() && handler->second(op);
}

bool carryOut(EditOp& op) {
    if (actsOnSelection(op.code) && !state.hooks.takeSelection(op)) {
        alertShow(Alert::NoRoom, NoRoomMessage::Memory);
        return false;
    }
    // Succeeds without its handler, so the record is kept and a later Undo runs LibraryUpdates.
    if (op.code == UndoLibraryUpdates && !op.isUndo()) return true;
    // Has to come before the handler, which may keep newly removed icons for the next undo.
    if (takesSelectionAway(op.code)) state.hooks.forgetRemovedIcons();
    if (!runHandler(op)) return false;
    if (makesNewSelection(op.code)) {
        // `takeSelection` leaves an existing selection alone, so the old one has to go first.
        // After a Paste the record then names the pasted icons, which the Cut that undoes it acts
        // on.
        op.selection.reset();
        state.hooks.takeSelection(op);
    }
    return true;
}

// ---- Undoing

Window showMapWindow(IconId map) {
    windOpen(WindowType::Map, map.bits());
    return wndFindByTypeId(WindowType::Map, map.bits());
}

// The window may have been closed since the operation, so the handles in the record are renewed
// before the inverse uses them.
void undoReopenWindow(EditOp& op) {
    if (op.code == LibraryUpdates || op.code == UndoLibraryUpdates) return;
    if (op.windowType == WindowType::Library) {
        op.window = state.hooks.reopenLibraryWindow(op.mapIcon.file());
    } else if (op.windowType == WindowType::Map) {
        op.window = showMapWindow(op.mapIcon);
    }
    if (op.code == MoveBetweenLibraries) {
        op.secondWindow = state.hooks.reopenLibraryWindow(op.secondIcon.file());
    } else if (isOneOf(op.code, {RelinkFromMap, Relink, UndoRelink}) &&
               iconIsWithin(op.secondIcon, topIcon(op.secondIcon.file()))) {
        op.secondWindow = showMapWindow(iconFlowOwnerOf(op.secondIcon));
    }
}

}  // namespace

void undoInit() { state = {}; }
void undoTerm() { state = {}; }
void editOpSetHandler(EditOpCode code, EditOpHandler handler) { state.handlers[code] = std::move(handler); }
EditOpHooks& editOpHooks() { return state.hooks; }

bool editOpPerform(EditOp& op) {
    cacheFlush();
    state.hooks.forgetEditorUndo();
    state.hooks.forgetMovedObject();
    complete(op);
    if (!prepareSelection(op)) return false;
    // SelectAll goes straight to its handler, past the code that stores an undo record.
    return op.code == SelectAll ? runHandler(op) : editOpApply(op);
}

bool editOpApply(EditOp& op) {
    // Asked before the refusal below. As a Clear, the operation is also undone as one, by
    // UndoClear.
    if (op.code == Ungroup && state.hooks.ungroupsEmptyMap(op)) op.code = Clear;
    // Returns before anything is stored, so the earlier undo record survives.
    if (op.code == Ungroup && state.hooks.cannotUngroup(op)) return false;

    op.marks = state.hooks.saveMarks();
    undoStore(op);
    // Taken after the first store. If the handler calls `undoStore` or `undoClear`, the count
    // moves on and its choice stands; otherwise the record is stored again with what the handler
    // wrote into `op`.
    const unsigned stored = state.revision;
    const bool done = carryOut(op);
    if (!done || op.code == Copy) {
        undoStore({});
    } else if (state.revision == stored) {
        undoStore(op);
    }
    state.hooks.updateScrollBars(op.window);
    return done;
}

bool undoAvailable() { return state.record.code != None; }

void undoPerform() {
    if (!undoAvailable()) return;
    EditOp op = state.record;
    // Copied because `editOpApply` overwrites `op.marks` with the present marks, which a second
    // Undo will then restore.
    const FlowlineMarks marksBefore = op.marks;
    // Stays set in the stored record, so a redo also runs as an undo.
    op.flags.set(EditOpFlag::Undoing);
    cacheFlush();
    undoReopenWindow(op);
    op.code = inverseOf(op.code);
    if (op.code == None || editOpApply(op)) state.hooks.restoreMarks(marksBefore);
}

void undoClear() {
    state.hooks.forgetRemovedIcons();
    undoStore({});
}

void undoStore(EditOp op) {
    state.record = std::move(op);
    ++state.revision;
    tbarSetDirty();
}

const EditOp& undoRecord() { return state.record; }

}  // namespace loom
