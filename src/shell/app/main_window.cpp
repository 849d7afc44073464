/*
 * Creates the main window and answers its messages. mainWndProc lets help look at each message
 * first, then turns closing, session end, activation, menus and commands into calls on the course,
 * the toolkit and the engine; what leaves the switch is tried as a file or automation query and
 * then goes to the default procedure. The shared state remembers the last caption state and title,
 * so that repeated messages and idle turns cost nothing. mainWindowInit comes before all else
 * here, as the other functions reach the window through wndMainWindow.
 */
#include "shell/app/main_window.h"

#include "core/alerts/alerts.h"
#include "core/alerts/host.h"
#include "core/files/file_ref.h"
#include "core/text/string_table.h"
#include "engine/input/key_input.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/module_table.h"
#include "engine/run/run.h"
#include "engine/sound/sound_playback.h"
#include "graphics/screen/host.h"
#include "mapwin/palette/ko_palette.h"
#include "media/toolink/tool_link.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/input_block.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "shell/app/automation_query.h"
#include "shell/app/course_host.h"
#include "shell/commands/executor.h"
#include "shell/menus/menu_bar.h"
#include "storage/document/course.h"
#include "storage/libraries/open_files.h"
#include "storage/slots/file_slot.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/context_help.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/menus/system_menu_item.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr std::string_view kMainClass = "CLXMainClass";
constexpr int kProgramNameText = 10;

class MainAlertHost : public AlertHost {
    Window alertOwner() override { return wndMainWindow(); }
    void hidePalettesForAlert() override { windoidShowAll(false); }
    void restorePalettesAfterAlert() override { windoidShowAll(true); }
    void stopSoundForBeep() override { exSoundStop(true); }
    void alertBoxOpened(Window box) override {
        wizAlertBoxOpened(box);
        wizToolToFront(box);
    }
};

struct MainWindowState {
    // setAlertHost is given this member's address, so the object has to stay in place until
    // mainWindowTerm takes the pointer back.
    MainAlertHost alertHost;
    bool captionActive = false;
    std::string title;  ///< The caption last given to the window; nothing else gives it one.
} state;

// If the focus came from inside the active child, such as from an edit field, that same control
// gets it back; otherwise the child itself does. With no child the main window keeps it.
void passFocusToActiveChild(Window losing) {
    const Window child = wndActiveChild();
    if (child) setFocusWindow(isChildWindow(child, losing) ? losing : child);
}

void showActiveChildAs(bool active) {
    // Sends nothing when the state is unchanged, so repeated activation messages do not redraw the
    // child's caption.
    if (std::exchange(state.captionActive, active) == active) return;
    sendMessage(Message::withFlag(wndActiveChild(), kMsgChildActive, active));
    sendMessage(Message::withFlag(wndActiveChild(), Msg::NcActivate, active));
}

/// Alt has gone to the menu bar, so the piece would never see it released.
void releaseAltForPiece() {
    if (isCourseOpen() && !exIsPaused()) exKeyEvent({KeyEvent::Kind::Up, virtualKeyCode(VirtualKey::Alt)});
}

void close(Window window) {
    // The course is the tool's until it ends, also when the desktop's close button asks, which the input
    // that a tool owns does not stop.
    if (toolInputBlocked()) return systemBeep();
    // The order matters: the author may still refuse, so nothing is saved or destroyed before the
    // course has closed, and the palettes are saved while the window still exists. Destroying it
    // brings the Destroy message, whose quit request ends runMainLoop.
    if (!dlgModalWindowOpen() && closeCourseAsking()) {
        koPalettesSave();
        destroyWindow(window);
    }
}

// Agreeing closes the course here already, at the query; the EndSession message that follows has
// only to post the quit request. A modal dialog refuses the end of the session and tells the
// author why.
bool mayEndSession() {
    if (!dlgModalWindowOpen()) return closeCourseAsking();
    alertShow(Alert::CloseDialogsFirst);
    return false;
}

// The course and state slots are asked first, and the first that has the file gives the answer;
// fileOpenState is consulted only when neither does.
FileOpenState openStateOf(const std::string& path) {
    if (path.empty()) return FileOpenState::NotOpen;
    const FileRef file = fileRefFromPath(path);
    for (const FileIndex slot : {kCourseFile, kStateFile}) {
        if (const FileOpenState open = rmSameFile(slot, file); open != FileOpenState::NotOpen) return open;
    }
    return fileOpenState(file);
}

Answer mainWndProc(const Message& message) {
    if (const std::optional<Answer> answer = helpHandleMessage(message)) return *answer;
    switch (message.id) {
    case Msg::Destroy: postQuitMessage(EXIT_SUCCESS); return 0;
    case Msg::Close: close(message.window); return 0;
    case Msg::QueryEndSession: return mayEndSession();
    case Msg::EndSession:
        // The flag is false when the session goes on after all, for instance because another
        // program refused.
        if (message.flag()) postQuitMessage(EXIT_SUCCESS);
        return 0;

    case Msg::Move:
        sysMenuFollowPlacement();
        if (isCourseOpen()) exBroadcast(&RuntimeModule::windowMoved);
        return 0;
    case Msg::Size:
        sysMenuFollowPlacement();
        tbarFitParent();
        return 0;
    case Msg::DisplayChange:
        if (isCourseOpen()) simPlacementSave();
        return 0;
    case Msg::SystemColorChange: invalidateWindowAndChildren(message.window); return 0;
    // Windows sends this message while createWindow is still running, before wndSetMainWindow has
    // been called, and then the default limits stand.
    case Msg::GetMinMaxInfo:
        if (wndMainWindow()) wndptMainSizeLimits(message.payload<SizeLimits>());
        return 0;

    case Msg::SetFocus: passFocusToActiveChild(message.otherWindow()); return 0;
    case Msg::ActivateApp:
        // An alert or a dialog of this program that takes the input meanwhile stays in front of the tool.
        if (message.flag() && activeWindow() == message.window) wizKeepToolInFront();
        break;
    case Msg::NcActivate:
        // Returning true without the default procedure leaves the caption drawn as active, and the
        // child's caption is not touched either.
        if (windoidKeepCaptionActive(message)) return true;
        showActiveChildAs(message.flag());
        break;

    case Msg::InitMenu: menuUpdateAll(); return 0;
    case Msg::InitMenuPopup:
        if (sysMenuUpdate(menuOfMessage(message))) return 0;
        break;
    case Msg::FontChange: menuBarFontsChanged(); return 0;
    case Msg::Command:
        // From the system menu that the menu bar carries while the caption is off the screen.
        if (!message.control() && isSystemCommandId(message.commandId()))
            return sendMessage(Message::system(message.window, SystemCommand(message.commandId())));
        // A message that comes from a control, not from a menu or an accelerator, is left to the
        // default procedure.
        if (!message.control() && cmdExecuteMessage(message)) return 0;
        break;
    case Msg::SysKeyDown:
        // Keeps F10 from the default procedure, which would open the menu bar with it.
        if (message.key() == VirtualKey::F10) return 0;
        break;
    case Msg::SysCommand:
        if (message.systemCommand() == SystemCommand::KeyMenu) releaseAltForPiece();
        // Restoring a window that is not minimised means that it leaves the maximised state.
        if (message.systemCommand() == SystemCommand::Restore && !isWindowMinimized(message.window))
            wndptAlignFullScreenPresentation();
        break;
    default: break;
    }
    if (message.id == kMsgFileInUse) return raw(openStateOf(message.text()));
    if (message.id == kMsgAutomationQuery) return qapQuery(message);
    return defaultWindowProc(message);
}

void installHooks() {
    setAlertHost(&state.alertHost);
    screenHooks().selectionChanged = noteAuthoringChange;
    windowHooks().windowsChanged = noteAuthoringChange;
}

}  // namespace

bool mainWindowInit() {
    state = {};
    // The class has to exist before createWindow can name it.
    registerWindowClass({.name = std::string(kMainClass),
                         .proc = mainWndProc,
                         .background = SystemColor::Workspace,
                         .doubleClicks = true});
    const Window window = createWindow({.className = std::string(kMainClass),
                                        .text = strLoadText(kProgramNameText),
                                        .style = kMainWindowStyle});
    if (!window) return false;
    // Starts the comparison in mainWindowUpdateTitle from the real caption, so the first idle turn
    // without a course sets nothing.
    state.title = windowText(window);
    wndSetMainWindow(window);
    installHooks();
    setWindowIcon(window, "app/courseloom");
    return true;
}

void mainWindowShow() {
    // Comes before maximising, because the placement held at that moment is the one that a later
    // Restore goes back to.
    wndFitMainToScreen(wndMainWindow());
    showWindow(wndMainWindow(), ShowCommand::Maximize);
}

void mainWindowTerm() {
    // Done first, so that no alert raised during destruction takes this window as its owner.
    setAlertHost(nullptr);
    destroyWindow(wndMainWindow());
    wndSetMainWindow({});
}

void mainWindowUpdateTitle() {
    std::string title = strLoadText(kProgramNameText);
    if (isCourseOpen()) {
        title += ": " + courseTitle(true);
        // An untitled course gets the star even when unchanged, since it has never been saved
        // under a name.
        if (fileIsModified(kCourseFile) || fileIsUntitled(kCourseFile)) title += " *";
    }
    // This runs at every turn of the loop: the caption is compared with the one it was last given, without
    // asking the window for it.
    if (title == state.title) return;
    setWindowText(wndMainWindow(), title);
    state.title = std::move(title);
}

}  // namespace loom
