/*
 * Runs the nine-button window that plays a Video icon's section, keeping one window and one icon
 * in a single state that the dialog handler and the free functions share. A click reaches
 * onCommand and then act, which takes the button's row from a table and sends speed, play or step
 * requests to the video host. Opening sets the icon first, because placing the window reads it;
 * the handler enters the window when the dialog is filled and empties the state as it closes.
 */
#include "engine/executors/video_controller.h"

#include <algorithm>
#include <array>

#include "buttons/button_control.h"
#include "core/text/string_table.h"
#include "engine/executors/video_host.h"
#include "engine/executors/video_icon.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/run.h"
#include "media/video/video_drivers.h"
#include "platform/controls/tool_tip.h"
#include "platform/windows/keys.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// The tip of button n is this plus n - 1.
constexpr int kFirstTip = 8000;
/// Below the Video icon's Properties dialog.
constexpr int kGapBelowDialog = 8;

enum class Way : uint8_t { Reverse, Forward, StepBack, StepForward, Still };

struct ControllerButton {
    BuiltInButton picture;
    Way way;
    int32_t speed = 0;  ///< 0 keeps the speed.
};

// Row n belongs to dialog item n + 1, so the order must match the dialog and the three button
// numbers below: Play is row 7, hence item 8.
constexpr std::array<ControllerButton, 9> kButtons{{
    {BuiltInButton::FastReverse, Way::Reverse, VDO_SPEED_FASTEST},
    {BuiltInButton::Reverse, Way::Reverse, VDO_SPEED_NORMAL},
    {BuiltInButton::SlowReverse, Way::Reverse, VDO_SPEED_SLOWEST},
    {BuiltInButton::FrameBackward, Way::StepBack},
    {BuiltInButton::Pause, Way::Still},
    {BuiltInButton::FrameForward, Way::StepForward},
    {BuiltInButton::SlowMotion, Way::Forward, VDO_SPEED_SLOWEST},
    {BuiltInButton::Play, Way::Forward, VDO_SPEED_NORMAL},
    {BuiltInButton::FastForward, Way::Forward, VDO_SPEED_FASTEST},
}};

constexpr int kReverseButton = 2;
constexpr int kPauseButton = 5;
constexpr int kPlayButton = 8;

// The window decides whether the controller is open; the icon is already set while the dialog is
// still being opened.
struct Controller {
    Window window;
    IconId icon;
} controller;

void act(int item) {
    const ControllerButton& button = kButtons.at(size_t(item - 1));
    // Drivers that Video Preferences closed meanwhile are opened again, as the video functions do.
    (void)vdoEnsureDrivers();
    const VideoSection section = vdoIconSection(controller.icon);
    // The speed goes first, because exVideoPlayTo marks the play as normal or not from the speed
    // that the host holds. Item 7 thus sets the slowest speed and then plays to the section's last
    // frame.
    if (button.speed != 0) exVideoSetSpeed(button.speed);
    switch (button.way) {
    case Way::Reverse: exVideoPlayTo(section.first, true); break;
    case Way::Forward: exVideoPlayTo(section.last, false); break;
    case Way::StepBack:
        // A step is sent only inside the section: on its first frame this button leaves the player
        // where it is.
        if (vdoCurrentFrame() > section.first) vdoPlayer(VDO_STEP_BACK);
        break;
    case Way::StepForward:
        if (vdoCurrentFrame() < section.last) vdoPlayer(VDO_STEP_FORWARD);
        break;
    case Way::Still: vdoPlayer(VDO_STILL); break;
    }
    vdoSetSpeedButtons(item);
}

/// Tips show only while the run is paused and no button is held.
Answer buttonProc(const Message& message, const WindowProc& next) {
    if (message.id == Msg::MouseMove && exIsPaused() && !isKeyDown(VirtualKey::LeftButton))
        offerToolTip(message.window, clientRect(message.window),
                     strLoadText(kFirstTip, windowId(message.window) - 1));
    return next(message);
}

// The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
// requires. With an area from 0 to 800 and a window 900 wide the bound is max(0, -100) = 0, so the
// window's left edge stays in view.
Point keptOnScreen(Window window, Point corner) {
    const Rect area = clientRect(wndMainWindow());
    const Size size = windowRect(window).size();
    return {std::clamp(corner.x, area.left, std::max(area.left, area.right - size.width)),
            std::clamp(corner.y, area.top, std::max(area.top, area.bottom - size.height))};
}

Window propertiesDialog() { return wndFindByType(windowTypeOf(DialogId::VideoProperties)); }

/// A caption while the Video icon's Properties dialog is open, else only a dialog frame around the
/// buttons.
void frame(Window window) {
    WindowStyles style = windowStyle(window);
    const bool captioned = bool(propertiesDialog());
    if (style.has(WindowStyle::Caption) == captioned) return;
    style.set(WindowStyle::Caption, captioned);
    // The client size is taken before the style changes, so that the new outer size is worked out
    // around the same button area.
    const Size buttons = clientRect(window).size();
    setWindowStyle(window, style);
    resizeWindow(window, windowRectForClient(Rect{0, 0, buttons.width, buttons.height}, style).size());
}

void place(Window window) {
    Point corner;
    const Size size = windowRect(window).size();
    if (const Window properties = propertiesDialog()) {
        const Rect below = dlgMainRectOf(properties);
        corner = {below.left + (below.width() - size.width) / 2, below.bottom + kGapBelowDialog};
    } else if (const std::optional<Point> stored =
                   iconPropGetPoint(controller.icon, PropertyTag::VideoControllerPosition)) {
        corner = *stored;
    } else if (const Window presentation = simGetWindow()) {
        const Rect shown = dlgMainRectOf(presentation);
        corner = {shown.left, shown.bottom - size.height};
    }
    dlgMoveInMain(window, keptOnScreen(window, corner));
}

class ControllerDialog : public DlgHandler {
    void onPlace() override { place(dialog()); }

    bool onFill() override {
        controller.window = dialog();
        for (size_t n = 0; n < kButtons.size(); ++n) {
            const Window button = dlgItem(dialog(), int(n + 1));
            custbuttSetButton(button, kButtons[n].picture);
            subclassWindow(button, buttonProc);
        }
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.kind != DlgCommandKind::Clicked || command.item < 1 ||
            command.item > int(kButtons.size()))
            return;
        act(command.item);
        // The focus goes back to the presentation, so that keys reach it after a click on a
        // button.
        if (const Window presentation = simGetWindow()) wndSetFocus(presentation);
    }

    /// The learner is done with the icon: where the controller stood is kept with the icon.
    void onCloseBox() override {
        // The position is stored before closing, since onClosing empties the icon read here.
        // vdoReleaseIcon works from the host's current icon and so can follow the close.
        if (controller.icon)
            (void)iconPropSetPoint(controller.icon, PropertyTag::VideoControllerPosition,
                                   dlgMainRectOf(dialog()).topLeft());
        dlgCloseModeless(dialog(), kCancelItem);
        vdoReleaseIcon();
    }

    void onClosing(int) override { controller = {}; }

    bool toleratesOtherWindows() override { return true; }
};

}  // namespace

void videoControllerRegister() {
    controller = {};
    dlgSetHandler<ControllerDialog>(DialogId::VideoController);
}

void vdoShowController(IconId icon) {
    controller.icon = icon;
    if (!controller.window) dlgOpenModeless(DialogId::VideoController);
    if (!controller.window) return;
    controller.icon = icon;
    // The frame comes first because it may change the outer size, from which place centres and
    // limits the position.
    frame(controller.window);
    place(controller.window);
}

// Stores no position and leaves the player alone, unlike the close box.
void vdoCloseController() {
    if (controller.window) dlgCloseModeless(controller.window, kCancelItem);
    controller = {};
}

bool vdoControllerIsOpen() { return bool(controller.window); }

IconId vdoControllerIcon() { return controller.window ? controller.icon : IconId(); }

// Takes the frames unsorted, since their order gives the direction: start 500 and end 200 check
// button 2.
void vdoUpdateController(IconId icon, ControllerFollows asked) {
    if (asked == ControllerFollows::Jump) return vdoSetSpeedButtons(kPauseButton);
    const auto [start, end] = vdoIconFrames(icon);
    vdoSetSpeedButtons(end < start ? kReverseButton : end > start ? kPlayButton : kPauseButton);
}

void vdoSetSpeedButtons(int button) {
    if (!controller.window) return;
    for (int n = 1; n <= int(kButtons.size()); ++n)
        custbuttSetChecked(dlgItem(controller.window, n), n == button);
}

}  // namespace loom
