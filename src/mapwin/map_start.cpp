/*
 * Connects the map windows to the rest of the program. At startup it registers the window class
 * and the opener, gives map functions to the edit operations and to the hooks of dialogs, editor,
 * presentation and engine, and then puts one static observer on both the document and the icon
 * lists. From then on control comes in from outside: the observer turns course and icon events
 * into loading and storing of marks, closing of windows and repainting, while the handlers and
 * hooks carry commands and questions to the map code.
 */
#include "mapwin/map_start.h"

#include "displayedit/host.h"
#include "engine/presentation/host.h"
#include "engine/run/host.h"
#include "mapwin/help_targets.h"
#include "mapwin/map/grouping.h"
#include "mapwin/map/icon_edits.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/mouse.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/scrolling.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map/window_state.h"
#include "platform/windows/window.h"
#include "storage/document/host.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/references/back_references.h"
#include "toolkit/commands/host.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/host.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// Keeps the windows and the marks in step with the course and its icons.
class MapObserver : public DocumentObserver, public IconObserver {
public:
    void courseLoaded() override { mapMarksLoad(); }
    void courseCreated() override { mapMarksLoad(); }

    // The windows open first and the marks load after them, because each opening moves the paste
    // hand and would overwrite the loaded one. For a presentation the chain opens behind the
    // presentation window; otherwise an empty Window is passed.
    void courseOpened(const CourseOpening& opening) override {
        const bool behind = opening.flags.has(CourseOpenFlag::ForPresentation);
        mapOpenWindowChain(topIcon(kCourseFile), behind ? wndFindByType(WindowType::Presentation) : Window());
        // Each window has taken the paste hand as it opened; it belongs where the author left it.
        const MapPlace hand = mapMarkGet(MapMark::PasteHand);
        mapMarksLoad();
        // The loaded marks may give the hand no window; it then goes back to the place it had once
        // the windows were open.
        if (!mapMarkWindow(MapMark::PasteHand)) mapMarkSet(MapMark::PasteHand, hand);
    }

    void finishEditing(FileIndex) override { mapTitleEditFinish(); }

    // Marks are stored with the course alone; saving another file, such as a library, has no
    // effect here.
    void fileSaving(FileIndex file) override {
        if (file == kCourseFile) mapMarksStore();
    }

    void fileRenamed(FileIndex file) override { showCaption(topIcon(file)); }

    void fileReleased(FileIndex file) override {
        if (file == kCourseFile) mapCloseCourseWindows();
        mapClearSelection(file);
    }

    // Reaches further than titleChanged, which repaints one icon: the caption of the icon's own
    // map window, the icons that refer to it and the open dialogs follow too.
    void titleNeedsShowing(IconId icon) override {
        showCaption(icon);
        mapInvalidateIconTitle(icon);
        // The titles of Navigate icons and conditions may be made from this one.
        for (IconId referrer : bkrefReferrers(IconReference::toIcon(icon))) mapInvalidateIconTitle(referrer);
        dlgBroadcastEvent({DlgEventCode::IconTitleChanged, icon});
    }

    void titleChanged(IconId icon) override { mapInvalidateIconTitle(icon); }
    void matchAnyTextChanged(IconId icon) override { mapRedrawIcon(icon); }
    void linkStateChanged(IconId icon) override { mapInvalidateIcon(icon); }

private:
    // mapWindowState gives null for a map without a window, and there is then no caption to set.
    static void showCaption(IconId map) {
        if (const MapWindowState* state = mapWindowState(map)) setWindowText(state->window, titleGet(map));
    }
} observer;

// Every code other than Cut and Copy counts as Clear, so a further operation that asks
// selectionAllows gets the check for clearing unless it has a case here.
SelectionUse selectionUseOf(EditOpCode code) {
    if (code == EditOpCode::Cut) return SelectionUse::Cut;
    return code == EditOpCode::Copy ? SelectionUse::Copy : SelectionUse::Clear;
}

void installEditOps() {
    editOpSetHandler(EditOpCode::Move, mapMoveSelection);
    editOpSetHandler(EditOpCode::Rename, mapRenameIcon);
    editOpSetHandler(EditOpCode::SetDescription, mapDescribeIcon);
    editOpSetHandler(EditOpCode::SetColor, mapColorIcons);
    editOpSetHandler(EditOpCode::Group, mapGroup);
    editOpSetHandler(EditOpCode::Ungroup, mapUngroup);
    editOpSetHandler(EditOpCode::Insert, [](EditOp& op) {
        mapAfterLink(op.icon);
        return true;
    });
    // Title edits have to end first; if they refuse, the operation reports false and mapSelectAll
    // is not reached.
    editOpSetHandler(EditOpCode::SelectAll, [](EditOp& op) {
        if (!mapEndTitleEdits()) return false;
        mapSelectAll(op.window);
        return true;
    });

    EditOpHooks& hooks = editOpHooks();
    hooks.mapOfWindow = mapIconOfWindow;
    hooks.selectionAllows = [](EditOp& op) { return mapCheckSelectionFor(selectionUseOf(op.code)); };
    hooks.selectAttachedIcons = [](IconId map) {
        std::ranges::for_each(mapSelectedIn(map), mapSelectAttached);
    };
    hooks.takeSelection = [](EditOp& op) {
        mapSelectionSnapshot(op);
        return true;
    };
    // Narrower than cannotUngroup below: a map must be selected as well.
    hooks.ungroupsEmptyMap = [](const EditOp& op) { return mapSelectedMap(&op) && mapCannotUngroup(&op); };
    hooks.cannotUngroup = [](const EditOp& op) { return mapCannotUngroup(&op); };
    hooks.saveMarks = mapMarksSave;
    hooks.restoreMarks = mapMarksRestore;
    hooks.updateScrollBars = mapUpdateScrollBars;
}

void installHooksBelow() {
    dialogHooks().mapRedrawIcon = mapInvalidateIcon;
    editorHooks().drawIcon = mapDrawIconWithBranch;
    editorHooks().cycleBranching = mapCycleBranching;
    editorHooks().redrawIcon = mapRedrawIcon;
    presentationHooks().isEditingTitle = [] { return bool(mapTitleEditModifiedIcon()); };
    presentationHooks().finishTitleEditing = mapEndTitleEdits;
    engineHooks().stopFlag = [] {
        const MarkedIcon flag = mapMarkIcon(MapMark::StopFlag);
        return StopFlag{flag.icon, flag.after};
    };
}

}  // namespace

bool mapWindowsInit() {
    registerWindowClass({.name = std::string(kMapWindowClass),
                         .proc = mapWindowProc,
                         .doubleClicks = true,
                         .redrawOnResize = true});
    windSetOpener(WindowType::Map, [](const WindowRequest& request) {
        return mapCreateWindow(IconId(request.id), request.behind);
    });
    installEditOps();
    installHooksBelow();
    mapHelpTargetsInit();
    // The observer is added after the opener and the handlers, since its callbacks rely on them:
    // courseOpened, for one, opens map windows.
    addDocumentObserver(observer);
    addIconObserver(observer);
    return findWindowClass(kMapWindowClass) != nullptr;
}

// A mouse action under way is cancelled before the windows go, and they close while the observer
// is still on both lists.
void mapWindowsTerm() {
    mapMouseCancel();
    mapCloseCourseWindows();
    removeIconObserver(observer);
    removeDocumentObserver(observer);
}

}  // namespace loom
