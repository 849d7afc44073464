/*
 * Runs the editing of one icon at a time in the presentation window. Opening lifts the icon's
 * content off the screen, loads its display into the edited list and raises an interaction's
 * controls. Closing ends the tool, stores what has changed, and only then takes these steps back
 * through `leaveSession`. `session` belongs to the icon being edited, while `around` carries the
 * window state and suspensions from one session to the next. A step that refuses before
 * `leaveSession` keeps the session open.
 */
#include "displayedit/session/session.h"

#include "components/media/plugin_sprites.h"
#include "displayedit/host.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/display_storing.h"
#include "displayedit/session/lifted_content.h"
#include "displayedit/tools/tool.h"
#include "displayedit/typing/text_editing.h"
#include "engine/executors/content_object.h"
#include "engine/objects/object_layers.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "graphics/picture/pig_format.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

struct Session {
    IconId icon;
    bool dirty = false;
    LiftedContent content;
    /// What `raiseControls` has taken out of the background.
    std::vector<DisplayObjectId> raised{};
} session;

/// What outlasts one session.
struct Surroundings {
    std::optional<PresentationWindowState> windowToRestore;
    IconId suspendedIcon;
    int suspendCount = 0;
    // Set while `dispEditClose` runs. An open or close that arrives meanwhile, for instance from a
    // dialog, is refused.
    bool closing = false;
} around;

/// Brings the buttons, fields and areas of an interaction into the editor's layer, so that they stay in front
/// of its display as in a run. Gives the object before which the edited ones belong.
DisplayObjectId raiseControls() {
    exCollectTopLayer(ScreenLayer::Middle);
    DisplayObjectId backmost = exFrontOfLayer(kTopmostLayer - 1);
    if (iconType(session.icon) != IconType::Interaction) return backmost;
    exForEachObject([&](DisplayObject& object, EngineTrailer& trailer) {
        const bool ofResponse =
            iconParent(trailer.icon) == session.icon && trailer.number == ObjectNumber::Button;
        if (trailer.icon != session.icon && !ofResponse) return;
        // Going from front to back, the last match is the rearmost control. One that is not in the
        // background still counts for the place, but is neither moved nor noted, so
        // `lowerControls` leaves it alone.
        backmost = object.id();
        if (object.layers != ScreenLayer::Background) return;
        object.setLayer(ScreenLayer::Middle);
        session.raised.push_back(object.id());
    });
    return backmost;
}

void lowerControls() {
    for (const DisplayObjectId id : session.raised) {
        // Looked up by id, as a control may have been erased during the session.
        if (DisplayObject* control = exFindObjectById(id)) control->setLayer(ScreenLayer::Background);
    }
    exCollectTopLayer(ScreenLayer::Top);
}

/// Where the display is now; nothing for an empty one.
std::optional<Rect> editedPlace() {
    // A linked icon has a single object in the list, so its bounds are those of the display.
    if (tbIsEditingLinkedIcon())
        return tbEditedList().empty() ? std::nullopt : std::optional(tbEditedList()[0].bounds());
    const Result<RecordLock> picture = rmGetRecord(iconContentRecord(session.icon));
    if (!picture || picture->bytes().empty()) return std::nullopt;
    return pigGetBounds(picture->bytes());
}

/// False when the session must stay open.
bool storeChanges() {
    const IconId icon = session.icon;
    if (!iconIsValid(icon)) return true;
    const bool linked = tbIsEditingLinkedIcon();
    // `Discarded` also stands for a session without changes and for a linked icon, whose picture
    // belongs to the library.
    const Storing storing = session.dirty && !linked ? storeDisplay(icon) : Storing::Discarded;
    if (storing == Storing::Failed) return false;
    if (linked && session.dirty) iconChanged(icon);

    std::optional<Rect> place = editedPlace();
    if (!place || iconIsWithin(icon, libraryRoot(icon.file()))) return true;
    // Without a new picture the record may have its corner elsewhere than the icon had on the
    // screen. A record at (0, 0) whose content stood at (30, 40) is stored as standing at (30,
    // 40). A linked icon keeps the place of its object, since that is what the author has moved.
    if (storing != Storing::Stored && !linked)
        place = place->movedTo(session.content.place().value_or(place->topLeft()));
    exStorePosition(icon, *place);
    return true;
}

void dropSession() {
    session = {};
    tbUndoForget();
    forgetTextInEdit();
    tbDropEditedList();
    embedFreeCodeTable();
    tbarClearStyles();
    tbarSetDirty();
}

/// Gives the screen back to the engine. What the plug-ins' sprites of the picture drew with goes, also
/// for the objects that were deleted.
void leaveSession() {
    // `dropSession` empties `session` before the content is put back, hence the copy. Lowering the
    // controls and releasing the sprites still need `session` and must come before that.
    const LiftedContent content = session.content;
    lowerControls();
    if (session.icon) pluginSpritesRelease(session.icon);
    dropSession();
    tbDeselectAll();
    content.putBack();
    exUpdateScreen();
}

}  // namespace

bool dispEditOpen(IconId icon, bool show) {
    if (!iconIsValid(icon) || around.closing) return false;
    undoClear();
    if (!session.icon) {
        // Done only when no session is open. Going straight from one icon to another keeps the
        // first saved state, so that `dispEditEnd` brings back the window from before both. A
        // pending suspension is dropped here.
        around = {.windowToRestore = simSaveWindowState()};
    } else if (!dispEditClose()) {
        return false;
    }
    using enum ShownAreas::Mode;
    simRestoreWindowState(
        {.open = true,
         .running = false,
         .shownAreas = {iconType(icon) == IconType::Interaction ? Shown : EntryFieldOnly, icon},
         .captionHidden = true});
    return dispEditOpenIcon(icon, show);
}

bool dispEditOpenIcon(IconId icon, bool show) {
    if (session.icon) return false;
    if (!simGetWindow() || !iconIsValid(icon)) {
        tbCloseWindow();
        return false;
    }
    pointerTool().end();
    tbUndoForget();
    tbDeselectAll();
    screenRearmPaintAlert();
    // Making the `LiftedContent` already erases the icon's objects. From here on a failure has to
    // go through `leaveSession`, which shows them again.
    session = {.icon = icon, .content = LiftedContent(icon)};
    if (!loadDisplay(icon, session.content.place()) || !tbOpenWindow(icon, show)) {
        leaveSession();
        tbCloseWindow();
        return false;
    }
    // An empty display can still have an expression property. Marking the session as changed makes
    // closing go through `storeDisplay` even if the author does nothing.
    const bool hasStrayExpressions =
        tbEditedList().empty() && iconPropHas(icon, PropertyTag::FirstObjectExpression);
    if (hasStrayExpressions) dispEditSetDirty();

    tbShowEditedList(raiseControls());
    tbShowChanges();
    return true;
}

bool dispEditClose() {
    if (!session.icon || around.closing) return false;
    const ScopedValue closing(around.closing, true);
    // The tool ends before anything is stored, so that what it still finishes goes into the
    // picture. It may refuse, and then nothing has been given up yet.
    if (!tbEndTool()) return false;
    tbUndoForget();
    if (!storeChanges()) return false;
    // Kept for the redraw, because `leaveSession` clears the session.
    const IconId icon = session.icon;
    leaveSession();
    editorHooks().redrawIcon(icon);
    return true;
}

bool tbClose() {
    if (session.icon && !dispEditClose()) return false;
    tbCloseWindow();
    return true;
}

bool dispEditEnd() {
    const bool wasOpen = bool(session.icon);
    if (!tbClose()) return false;
    // Reached only after a successful close, so a refused one keeps the state for the next
    // attempt. Taking it out also keeps a second call from restoring it again.
    const auto state = std::exchange(around.windowToRestore, {});
    if (wasOpen && state) simRestoreWindowState(*state);
    return true;
}

void dispEditKeepWindowState() { around.windowToRestore.reset(); }

bool dispEditSuspend() {
    // Only the outermost call closes the session. If that is refused, or there is no session, the
    // count stays at 0 and a later resume gives false.
    if (around.suspendCount == 0) {
        around.suspendedIcon = session.icon;
        if (!session.icon) return true;
        if (!dispEditClose()) return false;
    }
    ++around.suspendCount;
    return true;
}

bool dispEditResume() {
    if (around.suspendCount == 0) return false;
    // After two suspensions the first resume brings the count to 1 and opens nothing; the second
    // brings it to 0 and opens the icon.
    return --around.suspendCount > 0 || dispEditOpenIcon(around.suspendedIcon);
}

void dispEditReset() {
    around = {};
    toolsReset();
    // The edited objects go without being stored, and the lifted content is not put back.
    // `dropSession` forgets the undo steps itself.
    session.icon ? dropSession() : tbUndoForget();
    tbCloseWindow();
}

IconId dispEditCurrentIcon() { return session.icon; }

void dispEditSetDirty() {
    if (!session.icon) return;
    session.dirty = true;
    fileSetModified(session.icon.file());
}

bool dispEditIsDirty() { return session.dirty; }
bool tbIsEditing() { return session.icon && wndActiveChild() == simGetWindow(); }
bool tbIsEditingLinkedIcon() { return iconLinkIndex(session.icon) != 0; }

}  // namespace loom
