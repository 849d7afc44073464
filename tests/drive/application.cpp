#include "drive/application.h"

#include "platform/base/not_built.h"
#include "platform/windows/application.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom::drive {

bool runApplication(const std::function<void()>& started) {
    // The shell's start, loop and end take the place of this body, which only shows an empty main window.
    notBuilt("the application's start-up");
    const PlatformSession platform;
    registerWindowClass({.name = "main", .background = SystemColor::Workspace});
    wndSetMainWindow(
        createWindow({"main", "Courseloom", kMainWindowStyle | WindowStyle::Visible, {0, 0, 800, 600}}));
    started();
    for (Message message = getMessage(); message.id != Msg::Quit; message = getMessage()) {
        translateMessage(message);
        dispatchMessage(message);
    }
    return true;
}

}  // namespace loom::drive
