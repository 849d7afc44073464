// The window procedure of map windows.

#include "core/text/strings.h"
#include "displayedit/session/session.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/layout.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mouse.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/scrolling.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/map/window_state.h"
#include "platform/base/scope.h"
#include "platform/controls/menu.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/document/host.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/menus/map_popups.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr Size kSmallestClient{100, flowline::kSmallestPane};
/// Both panes of a Framework keep their smallest height, with the divider between them.
constexpr int kFrameworkClientExtra = 40;
constexpr size_t kLongestMenuTitle = 128;

/// The editor may ask the author something, and meanwhile the maps take no clicks.
bool closeToolboxForClick() {
    // Closing the toolbox can show an alert, and clicks that arrive meanwhile come back to this
    // function. They get false, and mapWindowProc eats them.
    static bool closing = false;
    if (closing) return false;
    const ScopedValue busy(closing, true);
    return tbClose();
}

/// Whether the title editor has taken the focus.
bool activate(Window window) {
    const IconId map = mapIconOfWindow(window);
    // An editor in another window stores its title before this window takes over the selection.
    if (parentWindow(mapTitleEditControl()) != window) mapTitleEditFinish();
    mapDeselectOutside(map);
    // A map of the course is active now, so the selection in a library ends.
    mapSetLibrarySelectionFile(FileIndex::None);
    // Keeps the rule that the icon of the active map window counts as selected.
    mapSetSelected(map);
    if (parentWindow(mapTitleEditControl()) != window) return false;
    setFocusWindow(mapTitleEditControl());
    return true;
}

void paint(MapWindowState& state) {
    // The order matters: updating the bars can change the offset, the title editor is placed by
    // that offset, and the map is drawn last.
    if (state.layoutChanged) mapUpdateScrollBars(state.window);
    mapPlaceTitleEdit();
    // This must precede PaintScope, because Windows clips the drawing to the area that is invalid
    // when painting begins. Marking everything lets one pass show the new offset throughout.
    invalidateWindow(state.window, false);
    const PaintScope scope(state.window);
    mapPaintWindow(state.window, scope.dc());
}

void resized(const MapWindowState& state) {
    // A minimized window has no useful client height, and going on would pull the divider up and
    // store that rectangle.
    if (isWindowMinimized(state.window)) return;
    // The divider moves up until the lower pane has its smallest height. In a window too low for
    // both panes, the outer max lets the upper one keep its own.
    const int lowest =
        std::max(flowline::kSmallestPane, clientRect(state.window).bottom - flowline::kSmallestPane);
    if (iconType(state.map) == IconType::Framework && mapDivider(state.map) > lowest)
        mapSetDivider(state.map, lowest);
    mapStoreWindowRect(state.window);
    mapInvalidateMap(state.map);
}

void limitSize(const MapWindowState& state, SizeLimits& limits) {
    Size client = kSmallestClient;
    if (iconType(state.map) == IconType::Framework) client.height += kFrameworkClientExtra;
    // Windows expects the limit for the whole window, so the frame and caption are added to the
    // client size.
    limits.minimumSize = windowRectForClient(Rect::at({}, client), windowStyle(state.window)).size();
}

void closeRequest(IconId map) {
    if (!mapEndTitleEdits()) return;
    // Only the icon at the top of the course has no parent, and closing its window closes the
    // course.
    if (iconParent(map)) return mapCloseWindowsWithin(map);
    if (DocumentUserHost* user = documentHosts().user) user->closeCurrentCourse();
}

void clearSelection() {
    // The title edits end first, since a refused title must be settled before icons are removed.
    // The test for a selection avoids an empty operation.
    if (mapEndTitleEdits() && mapActiveHasSelection()) editOpPerform({.code = EditOpCode::Clear});
}

/// Tab and Enter also come from the title editor, which keeps all other keys to itself.
void typeCharacter(Window window, uint8_t character) {
    // Backspace also arrives from an untouched title editor, which passes it on to its map.
    if (character == '\b') clearSelection();
    if (character == '\t' || character == '\r') mapSelectNextIcon(window, !isKeyDown(VirtualKey::Shift));
}

void chooseShortcut(Window window, int shortcut) {
    if (shortcut == kScrollbarsShortcut) return mapToggleScrollBars();
    if (shortcut != kPreviewShortcut) {
        cmdExecute(popmenuCommandId(shortcut));
    } else if (mapShowPreview(mapSingleSelection(window))) {
        setFocusWindow(window);
    }
}

std::string menuTitle(IconId map) { return menuNameText(strCopyN(titleGet(map), kLongestMenuTitle + 1)); }

/// Ctrl+click on the caption lists the Maps and Frameworks that lead down to this one.
void parentMapsMenu(const MapWindowState& state, Point onScreen) {
    const Menu menu = createMenu();
    // Destroys the menu on each way out, including the early return for an empty one.
    const ScopeExit destroy([menu] { destroyMenu(menu); });
    // Starts with the map itself and climbs to the top of the course, so the nearest map comes
    // first.
    for (IconId map = state.map; map; map = iconFlowOwnerOf(map)) {
        // Left out of the list, but the climb goes on through it to the maps above.
        if (iconType(map) == IconType::KnowledgeObject) continue;
        if (const std::string text = menuTitle(map); !text.empty())
            appendMenuEntry(menu,
                            {.id = map.number(), .text = text, .picture = glyphBitmap(mapIconPicture(map))});
    }
    if (menuEntries(menu).empty()) return;
    // An entry's id is the number of its icon, and withNumber turns it back into an icon of the
    // same file.
    if (const std::optional<int> chosen = trackPopupMenu(menu, onScreen, state.window))
        windOpen(WindowType::Map, state.map.withNumber(uint16_t(*chosen)).bits());
}

/// False for a message that is none of the mouse's or the keyboard's.
bool handleInput(const MapWindowState& state, const Message& message) {
    switch (message.id) {
    case Msg::LeftDown:
    case Msg::LeftDoubleClick:
    case Msg::RightDown:
    case Msg::RightDoubleClick:
        mapPresentationPause();
        mapMouseDown(utilMouseEventRecord(message));
        return true;
    case Msg::MouseMove: mapMouseMove(utilMouseEventRecord(message)); return true;
    case Msg::LeftUp:
    case Msg::RightUp: mapMouseUp(utilMouseEventRecord(message)); return true;
    // When another window takes the mouse capture, no button-up will follow to end a drag.
    case Msg::CaptureChanged: mapMouseCancel(); return true;
    case Msg::MouseWheel:
    case Msg::HorizontalScroll:
    case Msg::VerticalScroll: mapScroll(message); return true;
    case Msg::Char: typeCharacter(state.window, message.character()); return true;
    case Msg::KeyDown:
        // Windows sends no Char message for Delete, so it is handled here, while Backspace goes
        // through typeCharacter.
        if (message.key() == VirtualKey::Delete) clearSelection();
        return true;
    case Msg::NcLeftDown:
        // Other clicks on the frame return false and reach the default procedure, which moves and
        // sizes the window.
        if (message.hitArea() != HitArea::Caption || !isKeyDown(VirtualKey::Control)) return false;
        parentMapsMenu(state, message.point);
        return true;
    default: return false;
    }
}

}  // namespace

Answer mapWindowProc(const Message& message) {
    // A refusal eats the click and leaves the window inactive, so the toolbox keeps its place
    // until the author has settled it.
    if (message.id == Msg::MouseActivate && !closeToolboxForClick())
        return raw(MouseActivation::NoActivateAndEat);
    if (const std::optional<Answer> answer = wndChildMessage(message)) return *answer;
    MapWindowState* state = windowData<MapWindowState>(message.window);
    // Windows can send messages before the state is attached to the window, and those get the
    // default treatment.
    if (!state) return defaultWindowProc(message);
    // The preview sees a message before the mouse and keyboard handling does; whatever either one
    // takes ends here.
    if (mapPreviewMessage(message) || handleInput(*state, message)) return 0;

    switch (message.id) {
    case Msg::Paint: paint(*state); break;
    case Msg::Move: mapStoreWindowRect(state->window); break;
    case Msg::Size: resized(*state); break;
    case Msg::GetMinMaxInfo: limitSize(*state, message.payload<SizeLimits>()); break;
    case Msg::Close: closeRequest(state->map); break;
    case Msg::Command:
        // Commands that carry a control are notifications from child windows such as the title
        // editor, not shortcuts.
        if (!message.control()) chooseShortcut(state->window, message.commandId());
        break;
    case Msg::SetFocus:
        // Focus given to the map passes on to its open title editor. Focus that comes from the
        // editor itself stays with the map, or the editor could not hand it over.
        if (parentWindow(mapTitleEditControl()) == state->window &&
            message.otherWindow() != mapTitleEditControl())
            setFocusWindow(mapTitleEditControl());
        break;
    default:
        if (message.id == kMsgChildActive) {
            tbarSetDirty();
            // With the flag clear only the toolbar is refreshed. The answer tells the sender
            // whether the title editor has taken the focus.
            return message.flag() && activate(state->window);
        }
        if (message.id == kMsgMayUseWindow) {
            // DoneAsking refuses as well: the title is stored, but the alert has used up the
            // click. With the flag set, the window is granted without touching the editor.
            const bool refused =
                !message.flag() && mapTitleEditModifiedIcon() && mapTitleEditFinish() != TitleEnd::Done;
            return raw(refused ? WindowUse::Refused : WindowUse::Allowed);
        }
        return defaultWindowProc(message);
    }
    return 0;
}

}  // namespace loom
