// The presentation window: its place, its bars, and its picture on paper.

#include "core/alerts/alerts.h"
#include "engine/objects/user_code_object.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/run/run.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/functions/binding.h"
#include "media/toolink/tool_link.h"
#include "media/tools/input_block.h"
#include "platform/base/arithmetic.h"
#include "platform/drawing/printer.h"
#include "platform/windows/placement.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/file_indexes.h"
#include "sysfuncs/environment/environment_functions.h"
#include "toolkit/controls/drawn_scroll_bar.h"

namespace loom {
namespace {

constexpr IconId kCourse = topIcon(kCourseFile);

/// The place is that of the client area on the screen.
void movePresentation(int top, int left) {
    const Window window = simGetWindow();
    if (!window) return;
    const Point by = Point{saturate<int16_t>(left), saturate<int16_t>(top)} - clientToScreen(window, {});
    moveWindow(window, windowRectInParent(window).topLeft() + by);
}

/// While a tool of this program owns the input, the piece that is shown to it waits for the tool.
void showPresentation(int shown) {
    if (shown == 0) {
        simCloseAll();
        return;
    }
    simShow();
    if (wizTarget().icon == 0 && toolInputBlocked() && !exIsPaused()) exPauseOrResume(false);
}

void showMenuBar(int shown) { exMenuBarShow(shown != 0, iconGetInfo(kCourse, sel::kOverlayMenu)); }

void printScreen() {
    if (!exIsPaused()) sfPrintScreen();
}

int useOldStyleScrollBars() {
    ssbSetOldStyle(true);
    return 1;
}

}  // namespace

void sfPrintScreen() {
    if (!simGetWindow()) return;
    if (!printSetup()) {
        alertShow(Alert::PrintFailed, PrintFailedMessage::NoDefaultPrinter);
        return;
    }
    exUpdateScreen();
    if (!printPicture(dcBitmap(screenGetDC()), titleGet(kCourse)))
        alertShow(Alert::PrintFailed, PrintFailedMessage::NoAnswer);
}

void bindWindowFunctions() {
    using enum SysFn;
    sysfnBind(MoveWindow, movePresentation);
    sysfnBind(ResizeWindow, [](int width, int height) { simResizeContent({width, height}); });
    sysfnBind(ShowWindow, showPresentation);
    sysfnBind(ShowMenuBar, showMenuBar);
    sysfnBind(PrintScreen, printScreen);
    sysfnBind(OldStyleScrollBars, useOldStyleScrollBars);

    // These two are for another platform.
    for (const SysFn function : {ShowTitleBar, ShowTaskBar}) sysfnBind(function, [] {});
    // These name an object that a library of user code has placed; when none has the name, nothing happens.
    sysfnBind(GetProperty, [](std::string_view window, std::string_view property) {
        return exUserObjectAsk(window, UserObjectAsk::GetProperty, property, {}).value_or(std::string());
    });
    sysfnBind(SetProperty, [](std::string_view window, std::string_view property, std::string_view value) {
        (void)exUserObjectAsk(window, UserObjectAsk::SetProperty, property, value);
    });
    sysfnBind(CloseWindow,
              [](std::string_view window) { (void)exUserObjectAsk(window, UserObjectAsk::Close, {}, {}); });
}

}  // namespace loom
