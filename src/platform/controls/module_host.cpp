/*
 * Creates child windows that each carry an empty QWidget for a module to fill, and hands out that
 * widget as an opaque pointer. The window procedure attaches the widget at creation and answers
 * for the dialog keys; the other messages go to hostedWidgetProc.
 */
#include "platform/controls/module_host.h"

#include <QWidget>

#include "platform/controls/control.h"
#include "platform/qt/window_hosting.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

constexpr DialogCodes kEveryKey =
    DialogCodes(DialogCode::WantArrows) | DialogCode::WantThisKey | DialogCode::WantCharacters;

Answer moduleHostProc(const Message& message) {
    switch (message.id) {
    // Breaks rather than returns, so that hostedWidgetProc sees the creation too, with the widget
    // already in place.
    case Msg::NcCreate: hostWidget(message.window, new QWidget); break;
    case Msg::GetDialogCode: return kEveryKey.bits();
    default: break;
    }
    return hostedWidgetProc(message);
}

void registerModuleHostClass() {
    // Registered on first use; later windows find the class there.
    if (findWindowClass(kModuleHostClass)) return;
    registerWindowClass({.name = std::string(kModuleHostClass),
                         .proc = moduleHostProc,
                         .background = SystemColor::Window,
                         .cursor = standardCursor(StandardCursor::IBeam),
                         .doubleClicks = true,
                         .redrawOnResize = true});
}

}  // namespace

Window createModuleHostWindow(Window parent, const Rect& rect, int id) {
    registerModuleHostClass();
    return createWindow(
        {.className = std::string(kModuleHostClass),
         .style = WindowStyles(WindowStyle::Child) | WindowStyle::Visible | WindowStyle::TabStop,
         .rect = rect,
         .parent = parent,
         .id = id});
}

void* moduleHostParent(Window window) {
    // The class is checked because windows of other classes may host widgets that are not a
    // module's to fill.
    return isWindowOfClass(window, kModuleHostClass) ? hostedWidget(window) : nullptr;
}

void* moduleDialogOwner(Window window) { return windowWidget(window); }

}  // namespace loom
