// Cut, Copy and Clear, and the Undo of the two that remove icons.
#include <algorithm>

#include "core/alerts/alerts.h"
#include "core/time/wait_cursor.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/host.h"
#include "engine/run/host.h"
#include "mapwin/clipboard/clip_preview.h"
#include "mapwin/clipboard/clip_reader.h"
#include "mapwin/clipboard/clip_writer.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/selection.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/relink.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// Counts an icon anywhere in a selected branch, even one that is not selected itself. A null icon
// is held by no selection, so callers may pass "none".
bool holds(const ClipSelection& selection, IconId icon) {
    return icon &&
           std::ranges::any_of(selection.topIcons, [=](IconId top) { return iconIsWithin(icon, top); });
}

/// What is typed in the icons' calculation windows belongs in the clip. False when the author cancels.
bool flushCalculationWindows(const ClipSelection& selection, bool closing) {
    // Stops at the first window that answers with anything but zero. The windows after it are then
    // not asked, while those before it have already been dealt with.
    return std::ranges::none_of(wndEntries(), [&](const WindowEntry& entry) {
        if (entry.type != WindowType::Calculation || !holds(selection, IconId(entry.id))) return false;
        const DlgEventCode ask = closing ? DlgEventCode::AskToApplyAndClose : DlgEventCode::AskToApply;
        return dlgDispatch(entry.window, {ask}) != 0;
    });
}

// Two separate obstacles: the lock of a knowledge object, which counts only for a command from the
// menu, and links to library icons, which the author may agree to break. False leaves everything
// as it was.
bool mayRemove(const ClipSelection& selection, const EditOp& op) {
    if (const IconId owner = wizFindOwnerIcon(selection.map); owner && op.flags.has(EditOpFlag::FromMenu)) {
        alertShow(Alert::KnowledgeObjectLocked, KnowledgeObjectLockedMessage::CannotDelete, titleGet(owner));
        return false;
    }
    const auto isLinkedTo = [](IconId icon) { return iconGetInfo(icon, sel::kLinkedMark); };
    const bool breaksLinks =
        iconIsInLibrary(selection.map) && std::ranges::any_of(selection.topIcons, isLinkedTo);
    // Evaluated from left to right, so the question appears only when a library icon with links
    // would go, and never while an operation is being undone.
    return !breaksLinks || op.isUndo() || alertShow(Alert::BreakLinks) == AlertAnswer::First;
}

/// The editor stores its work as it closes, so this comes before the clip is written.
bool closeEditor(const ClipSelection& selection) {
    const PresentationHooks& editor = presentationHooks();
    if (!holds(selection, editor.editedIcon())) return true;
    // A refused close ends the whole operation, and the toolbox then stays open with its editor.
    if (!editor.closeEditedIcon()) return false;
    editor.closeToolbox();
    return true;
}

/// Each icon before those in it.
std::vector<IconId> allIconsOf(const ClipSelection& selection) {
    // The tops come in flow order, each followed by its branch. removeIcons relies on parents
    // standing before their contents, because it deletes from the back.
    std::vector<IconId> icons;
    for (const IconId top : selection.topIcons)
        std::ranges::copy(iconSubtree(top), std::back_inserter(icons));
    return icons;
}

void removeIcons(const ClipSelection& selection, std::span<const IconId> icons) {
    const FileIndex file = selection.map.file();
    const bool inLibrary = iconIsInLibrary(selection.map);
    // While they are still linked: what a response refers to counts only under its Interaction.
    bkrefRemoveIcons(icons);
    // Only the top icons are unlinked from their lists; what lies below stays attached to them
    // until the deletion. Windows are closed and marks moved while the icon still has its place.
    for (const IconId top : selection.topIcons) {
        if (inLibrary) {
            exEraseObjectsOfLink(top);
            libLinkUnresolve(kCourseFile, fileFindIndex(file), top);
        }
        mapCloseWindowsWithin(top);
        if (!inLibrary) mapMarksAfterDelete(top);
        mapUnlinkIcon(top);
    }
    // Backwards, so that the contents of an icon are gone before the icon itself.
    std::for_each(icons.rbegin(), icons.rend(), iconDeleteWithLink);
    fileSetModified(file);
    libWindowSyncRows(file);
    // A map that has just lost its last icon gets the paste hand at the end of its first shown
    // list.
    if (!inLibrary && !mapHasIcons(selection.map))
        mapMarkSet(MapMark::PasteHand, mapPlaceAtEnd(selection.map, mapShownLists(selection.map).front()));
    engineHooks().controlPanelOutdated();
}

/// The clipboard's icons must not come to refer to whichever icons get these numbers next.
NumberMap takeFromClipboardSurvivors(std::span<const IconId> icons) {
    // A survivor pairs the number known in the clip with the present one. If the entry 7 to 12 is
    // there and icon 12 goes, the entry becomes 7 to 0, and 7 to 12 is returned so that Undo can
    // restore it.
    ClipState* clipboard = iconClipClipboardState();
    if (!clipboard) return {};
    const std::set<IconId> going(icons.begin(), icons.end());
    NumberMap taken;
    for (auto& [known, present] : clipboard->survivors) {
        if (going.contains({clipboard->source, present})) taken[known] = std::exchange(present, 0);
    }
    return taken;
}

// The two pictures are optional and are left out when the preview has none. The clip itself goes
// on in any case.
void publish(const ClipSelection& selection, const FileRef& image, const ClipTables& tables) {
    emptyClipboard(wndMainWindow());
    IconClipPreview preview = iconClipPreview(selection, tables, image.memory->size());
    if (!preview.metafile.empty())
        setClipboardData(ClipboardFormat::MetafilePicture, std::move(preview.metafile));
    if (!preview.dib.empty()) setClipboardData(ClipboardFormat::Dib, std::move(preview.dib));
    setClipboardData(iconClipFormat(), *image.memory);
}

void selectWithBranch(IconId icon) {
    mapSetSelected(icon);
    mapSelectAttached(icon);
}

// Puts the icons back in the order in which they were taken. With icons 2 and 3 of a list removed,
// the first returns to 2, and only then does place 3 follow on from it again.
Error restoreIcons(const UndoClip& undo, std::vector<IconId>& restored) {
    ClipFile file;
    const Result<ClipTables> tables = file.open(undo.image);
    if (!tables) return tables.error();
    ClipReader reader(*tables, undo.source, &undo, ClipReading::Undo);
    for (const IconId icon : iconChildren(topIcon(kClipFile))) {
        // The count of restored icons serves as the index, so the clip's top level and the saved
        // places must have the same order.
        const MapPlace& place = undo.places.at(restored.size());
        if (!iconIsValid(place.map)) return Error::InvalidHandle;
        const Result<IconId> copy = reader.copyTree(icon, place);
        if (!copy) return copy.error();
        restored.push_back(*copy);
    }
    if (const Error error = reader.finish(); failed(error)) return error;
    for (const auto& [known, former] : undo.clearedSurvivors) {
        // The restored icon may have a new number. If 12 came back as 15, the clipboard's entry
        // for 7 is set to 15 by way of the reader's table, not to the former 12.
        if (ClipState* clipboard = iconClipClipboardState())
            clipboard->survivors[known] = mappedNumber(reader.copyOf(), former);
    }
    return Error::None;
}

}  // namespace

// Runs in fixed stages: questions, pending input, writing the clip, publishing it, removing the
// icons, and last the states for Paste and Undo. Each refusal before the writing returns false
// with the icons still in place.
bool iconClipCopy(EditOp& op) {
    if (!op.selection) return false;
    const ClipSelection selection(op.mapIcon, *op.selection);
    const ClipPurpose purpose = op.code == EditOpCode::Copy  ? ClipPurpose::Copy
                                : op.code == EditOpCode::Cut ? ClipPurpose::Cut
                                                             : ClipPurpose::Clear;
    const bool removes = purpose != ClipPurpose::Copy;
    if (selection.topIcons.empty() || (removes && !mayRemove(selection, op))) return false;
    // Typed calculations are stored first and the editor is closed next, so the clip contains
    // both. Copy leaves the editor open.
    if (!flushCalculationWindows(selection, removes) || (removes && !closeEditor(selection))) return false;

    // Nothing is changed, not even the clipboard, until the clip has been written.
    const WaitCursor busy;
    // One record serves both ends: its clipboard part is copied out for Paste, and the whole is
    // kept for Undo.
    UndoClip state;
    state.source = selection.map.file();
    state.image = fileRefNewMemory();
    const Result<WrittenClip> clip = iconClipWrite(selection, purpose, state.image);
    // Copy and Cut are pointless without a clip. Clear needs it only for Undo, so the author may
    // choose to go on without one.
    if (!clip && purpose != ClipPurpose::Clear) {
        iconClipReportFailure(clip.error());
        return false;
    }
    if (!clip && alertShow(Alert::DeleteWithoutUndo) != AlertAnswer::First) return false;

    if (clip) {
        state.header = clip->tables.header;
        // Each icon left behind starts out under its own number, such as 12 to 12. Later removals
        // change only the second number.
        for (const uint16_t target : clip->outsideTargets) state.survivors[target] = target;
    }
    if (purpose != ClipPurpose::Clear) {
        // With the old state gone, a Cut finds no survivors to take from below. A Clear leaves the
        // clipboard alone, so there the state of an earlier clip is still present and gets
        // adjusted.
        iconClipSetClipboardState({});
        publish(selection, state.image, clip->tables);
    }
    if (removes) {
        // The list, the places and the placeholders all need the icons while they are still
        // linked, so they come before the removal.
        const std::vector<IconId> icons = allIconsOf(selection);
        std::ranges::transform(selection.topIcons, std::back_inserter(state.places), mapPlaceOf);
        iconClipPlacePlaceholders(icons, state);
        removeIcons(selection, icons);
        state.clearedSurvivors = takeFromClipboardSurvivors(icons);
    }
    // Copied before the next line moves the record away.
    if (purpose != ClipPurpose::Clear) iconClipSetClipboardState(ClipState(state));
    if (removes) iconClipSetUndoState(std::move(state));
    if (!clip) undoClear();
    return true;
}

bool iconClipUndoRemove(EditOp& op) {
    if (!iconClipUndoState()) return false;
    // A copy, because the stored state is emptied below while the source file is still needed.
    const UndoClip undo = *iconClipUndoState();
    const WaitCursor busy;
    std::vector<IconId> restored;
    if (const Error error = restoreIcons(undo, restored); failed(error)) {
        iconClipReportFailure(error);
        return false;
    }
    iconClipSetUndoState({});

    // Clears the old selection, so that only the restored icons and what is attached to them end
    // up selected.
    for (const IconId icon : mapSelectedIn(op.mapIcon)) mapSetSelected(icon, false);
    if (iconIsInLibrary(op.mapIcon)) {
        iconClipFixLinks(restored, undo.source, ClipReading::Undo);
        libWindowSyncRows(undo.source);
    } else {
        libRelinkAll(kCourseFile);
        std::ranges::for_each(restored, mapAfterLink);
    }
    std::ranges::for_each(restored, selectWithBranch);
    return true;
}

}  // namespace loom
