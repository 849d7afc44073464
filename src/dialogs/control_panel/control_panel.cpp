/*
 * Runs the panel that drives the piece and shows its trace. One file-wide record holds the panel's
 * modes, its window and the trace text not yet shown; the dialog handler, the button procedure and
 * the free functions work on it. Events from the run mostly leave marks there: a flag that the
 * buttons are outdated, or lines in the buffer. The idle update then acts on them, so a burst of
 * events costs one refresh. A null window means that the panel is closed, and trace lines are then
 * dropped.
 */
#include "dialogs/control_panel/control_panel.h"
#include "components/host/host_services.h"

#include <algorithm>

#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/control_panel/stepping.h"
#include "dialogs/icon_row.h"
#include "engine/kernel/kernel.h"
#include "engine/presentation/host.h"
#include "engine/run/host.h"
#include "engine/run/run.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/marks.h"
#include "platform/controls/dialog.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/placement.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

// Ids run from 3 to 17, so 0 is free to mean "no such button" in what panelButton returns.
enum Item {
    kRestartItem = 3,
    kResetItem,
    kStopItem,
    kPauseItem,
    kPlayItem,
    kShowTraceItem,
    kDividerItem,
    kRestartFromFlagItem,
    kResetToFlagItem,
    kStepOverItem,
    kStepIntoItem,
    kTracingItem,
    kShowInvisibleItem,
    kStatusItem,
    kTraceItem,
};

enum Text {
    kRestartTip = 9910,
    kResetTip,
    kStopTip,
    kPauseTip,
    kPlayTip,
    kShowTraceTip,
    kHideTraceTip,
    kRestartFromFlagTip,
    kResetToFlagTip,
    kStepOverTip,
    kStepIntoTip,
    kTraceOnTip,
    kTraceOffTip,
    kShowInvisibleTip
};

/// From the status line's left: the centre of its icon, and its title.
constexpr int kStatusMarkLeft = 15;
constexpr int kStatusTitleLeft = 30;

constexpr size_t kTraceCapacity = 29696;
// Also the size of a batch: this many waiting bytes are shown at once, without waiting for the
// idle update.
constexpr size_t kDroppedWhenFull = 1024;

/// All but the last three outlive the window.
struct PanelState {
    bool tracing = true;
    bool showsTrace = false;
    // Empty until the large panel has been laid out once; showTrace then falls back on the size
    // measured in onFill.
    std::optional<Size> largeSize;
    std::optional<Point> corner;

    Window window;
    bool outdated = false;
    std::string unshownTrace;  ///< Lines are shown in batches, which keeps a busy piece fast.
} panel;

bool always() { return true; }
bool isPlaying() { return simGetWindow() && !exIsPaused(); }
// Also true when there is no run at all, so Play and the two step buttons can start one.
bool isStanding() { return !isPlaying(); }
bool hasStartFlag() { return mapMarkIsSet(MapMark::StartFlag); }

struct PanelButton {
    int item;
    std::string_view art;
    int tip;
    Command command = Command::None;
    bool (*enabled)() = always;
};

// Built anew for each call, because the art and tips of the trace and tracing buttons depend on
// the panel's present modes. Buttons without a command are handled in onCommand or, for Show
// Invisible Items, in panelButtonProc.
std::vector<PanelButton> panelButtons() {
    using enum Command;
    return {
        {kRestartItem, "buttons/restart", kRestartTip, Restart},
        {kResetItem, "buttons/reset", kResetTip, Reset},
        {kStopItem, "buttons/stop", kStopTip, Stop},
        {kPauseItem, "buttons/pause", kPauseTip, PlayPause, isPlaying},
        {kPlayItem, "buttons/play", kPlayTip, PlayPause, isStanding},
        panel.showsTrace ? PanelButton{kShowTraceItem, "buttons/hide_trace", kHideTraceTip}
                         : PanelButton{kShowTraceItem, "buttons/show_trace", kShowTraceTip},
        {kRestartFromFlagItem, "buttons/restart_from_flag", kRestartFromFlagTip, RestartFromFlag,
         hasStartFlag},
        {kResetToFlagItem, "buttons/reset_to_flag", kResetToFlagTip, ResetToFlag, hasStartFlag},
        {kStepOverItem, "buttons/step_over", kStepOverTip, StepOver, isStanding},
        {kStepIntoItem, "buttons/step_into", kStepIntoTip, StepInto, isStanding},
        panel.tracing ? PanelButton{kTracingItem, "buttons/trace_on", kTraceOnTip}
                      : PanelButton{kTracingItem, "buttons/trace_off", kTraceOffTip},
        {kShowInvisibleItem, "buttons/show_invisible", kShowInvisibleTip, None, isPlaying},
    };
}

// Returns a copy, since the list it searches is local. An id that is not in the list, such as the
// divider's 9, gives a button whose item is 0.
PanelButton panelButton(int item) {
    const std::vector<PanelButton> buttons = panelButtons();
    const auto found = std::ranges::find(buttons, item, &PanelButton::item);
    return found != buttons.end() ? *found : PanelButton{};
}

/// Adds the tips, and has Show Invisible Items work for as long as it is held.
Answer panelButtonProc(const Message& message, const WindowProc& next) {
    const int item = windowId(message.window);
    if (message.id == Msg::MouseMove)
        offerToolTip(message.window, clientRect(message.window), strLoadText(panelButton(item).tip));
    if (item == kShowInvisibleItem && isPlaying()) {
        // Windows reports the second of two quick presses as a double click instead of a press, so
        // both have to start the showing.
        if (message.id == Msg::LeftDown || message.id == Msg::LeftDoubleClick)
            presentationHooks().showAreas({ShownAreas::Mode::Shown, exCurrentInteraction()});
        if (message.id == Msg::LeftUp) presentationHooks().showAreas({});
    }
    // The message goes on in every case, so the button still draws itself and reports its clicks.
    return next(message);
}

void refreshButtons() {
    for (const PanelButton& button : panelButtons()) {
        bmpbutSetArt(dlgItem(panel.window, button.item), button.art);
        dlgEnableItem(panel.window, button.item, button.enabled());
    }
    dlgInvalidateItem(panel.window, kStatusItem);
}

IconId nextIcon() {
    // Where the run stands comes first, then the start flag, and last the first icon of the
    // course.
    if (const IconId start = debugStartIcon()) return start;
    if (const IconId flagged = mapMarkIcon(MapMark::StartFlag).icon) return flagged;
    return iconFirstChild(topIcon(kCourseFile));
}

class ControlPanel : public DlgHandler {
    void onPlace() override { panel.corner ? moveWindow(dialog(), *panel.corner) : DlgHandler::onPlace(); }

    bool onFill() override {
        // Set before anything else, because refreshButtons works through it and onResize ignores a
        // dialog that is not the panel's window.
        panel.window = dialog();
        for (const PanelButton& button : panelButtons())
            subclassWindow(dlgItem(dialog(), button.item), panelButtonProc);
        dlgSetItemFont(dialog(), kTraceItem, uiFontHandle(UiFont::Label));

        // Measured before showTrace changes the frame or the size: the dialog as it was created is
        // the smallest large panel.
        leastLargeSize_ = windowRect(dialog()).size();
        // The small panel ends where the divider begins. With a client area 300 wide and the
        // divider at 60, its client area is 300 by 60, to which the fixed frame is added.
        const Size firstRow{clientRect(dialog()).width(), dlgGetItemRect(dialog(), kDividerItem).top};
        smallSize_ = windowRectForClient(Rect::at({}, firstRow), frameStyle(false)).size();
        showTrace(panel.showsTrace);
        refreshButtons();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.kind != DlgCommandKind::Clicked || panelButton(command.item).item == 0) return;
        // The click took the focus to the panel; giving it back lets the piece receive the keys
        // again.
        if (simGetWindow()) wndSetFocus(simGetWindow());
        if (command.item == kShowTraceItem) showTrace(!panel.showsTrace);
        if (command.item == kTracingItem) panel.tracing = !panel.tracing;
        if (const Command run = panelButton(command.item).command; run != Command::None) cmdExecute(run);
        // Marks the change only; the new art and enabling appear at the next idle update.
        controlPanelSetOutdated();
    }

    void onCloseBox() override { dlgCloseModeless(dialog(), kCancelItem); }

    void onClosing(int) override {
        panel.corner = windowRect(dialog()).topLeft();
        panel.window = {};
        panel.unshownTrace.clear();
    }

    void onResize(Size client, bool) override {
        // A small panel must neither move the items nor overwrite the remembered large size.
        if (!panel.showsTrace || panel.window != dialog()) return;
        // The trace's left offset serves as the margin at the right and the bottom too. With an
        // offset of 6 and a client area of 300 by 200, the trace ends at 294 and 194.
        const int margin = dlgGetItemRect(dialog(), kTraceItem).left;
        for (const int item : {kDividerItem, kStatusItem, kTraceItem}) {
            Rect rect = dlgGetItemRect(dialog(), item);
            rect.right = client.width - margin;
            if (item == kTraceItem) rect.bottom = client.height - margin;
            dlgMoveItem(dialog(), item, rect);
        }
        panel.largeSize = windowRect(dialog()).size();
    }

    void onSizeLimits(SizeLimits& limits) override {
        if (panel.window != dialog()) return;
        // The small panel gets the same size as minimum and maximum, which fixes it; the large one
        // has a lower limit alone.
        limits.minimumSize = panel.showsTrace ? leastLargeSize_ : smallSize_;
        if (!panel.showsTrace) limits.maximumSize = smallSize_;
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        fillRect(drawing.dc, drawing.rect, systemColor(SystemColor::ButtonFace));
        drawTopRule(drawing);
        // An ended run has no next icon, so the end of the flowline takes the place of the icon
        // and its title.
        if (exIsEnded()) return drawFlowlineEnd(drawing);
        const Rect title{drawing.rect.left + kStatusTitleLeft, drawing.rect.top, drawing.rect.right,
                         drawing.rect.bottom};
        const IconId next = nextIcon();
        drawIconRow(drawing.dc, statusMark(drawing.rect), title, next, titleGetOrDefault(next));
    }

    /// Where the status line's icon stands, centred.
    static Point statusMark(const Rect& line) { return {line.left + kStatusMarkLeft, line.center().y}; }

    /// Where the icon would stand: the last stretch of a flowline and its end.
    static void drawFlowlineEnd(const DlgDrawing& drawing) {
        constexpr int kStretch = 10;
        const Point end = statusMark(drawing.rect);
        setPen(drawing.dc, {systemColor(SystemColor::WindowText)});
        drawLine(drawing.dc, {end.x, end.y - kStretch}, end);
        symdimDrawGlyph(drawing.dc, Glyph::FlowEnd, end);
    }

    /// Across the status line's top, as far in from either end as the buttons above begin.
    void drawTopRule(const DlgDrawing& drawing) const {
        // A difference of two item positions, so it holds within the status line's own rectangle:
        // a button at 12 and a status line at 4 give an inset of 8.
        const int inset =
            dlgGetItemRect(dialog(), kRestartFromFlagItem).left - dlgGetItemRect(dialog(), kStatusItem).left;
        setPen(drawing.dc, {systemColor(SystemColor::ButtonShadow)});
        drawLine(drawing.dc, {drawing.rect.left + inset, drawing.rect.top},
                 {drawing.rect.right - inset, drawing.rect.top});
    }

    bool toleratesOtherWindows() override { return true; }

    /// Only the large panel can be given another size.
    WindowStyles frameStyle(bool showsTrace) const {
        WindowStyles style = windowStyle(dialog());
        style.set(WindowStyle::SizingFrame, showsTrace);
        style.set(WindowStyle::DialogFrame, !showsTrace);
        return style;
    }

    void showTrace(bool shown) {
        // The new frame leaves the window its size, which the former mode keeps.
        setWindowStyle(dialog(), frameStyle(shown));
        // Has to come between the two calls. The frame change is still handled in the former mode,
        // and the resize below in the new one, so the small size is never recorded as the large
        // one.
        panel.showsTrace = shown;
        resizeWindow(dialog(), shown ? panel.largeSize.value_or(leastLargeSize_) : smallSize_);
    }

    Size smallSize_;
    Size leastLargeSize_;
};

/// The panel is out of the way while its buttons could not be used.
void controlPanelSync() {
    const bool wanted = isCourseOpen() && iconFirstChild(topIcon(kCourseFile)) && !dlgModalWindowOpen();
    // Compared with the present state first, as this runs at each idle update and should act on a
    // change alone.
    if (wanted != isWindowVisible(panel.window)) windoidShow(panel.window, wanted);
}

void showNewTrace() {
    // The buffer is emptied before the text is handed over, so lines traced from here on start a
    // new batch.
    const std::string lines = std::exchange(panel.unshownTrace, {});
    dlgAppendLine(panel.window, kTraceItem, lines, kTraceCapacity, kDroppedWhenFull);
}

}  // namespace

void controlPanelRegister() {
    panel = {};
    debugInit();
    dlgSetHandler<ControlPanel>(DialogId::ControlPanel);
    engineHooks().controlPanelOutdated = controlPanelSetOutdated;
    kovSetTraceSink(controlPanelTraceLine);
}

void controlPanelSetOutdated() { panel.outdated = true; }

void controlPanelIdleUpdate() {
    if (!panel.window) return;
    controlPanelSync();
    if (!panel.unshownTrace.empty()) showNewTrace();
    // The flag is cleared before the refresh, so a change reported during it is picked up at the
    // next idle update.
    if (std::exchange(panel.outdated, false)) refreshButtons();
}

bool controlPanelIsTracing() { return panel.window && panel.tracing; }

void controlPanelTraceLine(std::string_view text) {
    if (!panel.window) return;
    // A single text is cut to 29696 - 1024 = 28672 bytes before its line ends are expanded. Lines
    // of 32 bytes, ends included, are shown after 32 of them, when the buffer reaches 1024.
    panel.unshownTrace += strExpandCr(text.substr(0, kTraceCapacity - kDroppedWhenFull)) + "\r\n";
    if (panel.unshownTrace.size() >= kDroppedWhenFull) showNewTrace();
}

void controlPanelClearTrace() {
    panel.unshownTrace.clear();
    dlgSetItemText(panel.window, kTraceItem, "");
    // The mark goes through the buffer like any other line, so it appears with the next batch.
    if (panel.tracing) controlPanelTraceLine("------");
}

}  // namespace loom
