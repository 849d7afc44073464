/*
 * Tracks one window of the class "exprinsp" in a single state record, which the window procedure
 * keeps up to date: creation stores the handle and destruction clears it. Showing, toggling and
 * destroying act on that handle. While it is null, showing and toggling just register the class;
 * none of these functions creates a window.
 */
#include "dialogs/calculation/expression_inspector.h"

#include "platform/windows/message.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kClassName = "exprinsp";

struct InspectorState {
    bool registered = false;
    Window instance;
};

InspectorState& state() {
    static InspectorState inspector;
    return inspector;
}

/// A new window of the class replaces the one before; it shows only its background.
Answer inspectorProc(const Message& message) {
    const Window window = message.window;
    switch (message.id) {
    case Msg::Create:
        // The new handle is stored before the old window goes, so the old one's Destroy message no
        // longer matches and leaves the new handle in place.
        if (const Window before = std::exchange(state().instance, window); before && before != window)
            destroyWindow(before);
        return 0;
    case Msg::Destroy:
        if (state().instance == window) state().instance = {};
        return 0;
    default: return defaultWindowProc(message);
    }
}

void registerClass() {
    if (state().registered) return;
    state().registered = registerWindowClass(
        {.name = std::string(kClassName), .proc = inspectorProc, .background = SystemColor::Window});
}

}  // namespace

void exprinspRegister() {
    state() = {};
    windSetOpener(WindowType::ExpressionInspector, [](const WindowRequest&) { return exprinspShow(); });
}

Window exprinspShow() {
    if (!state().instance) {
        registerClass();
        return {};
    }
    bringWindowToTop(state().instance);
    return state().instance;
}

void exprinspToggle() {
    const Window instance = state().instance;
    if (!instance) return registerClass();
    if (wndTopChild() == instance) {
        destroyWindow(instance);
    } else {
        bringWindowToTop(instance);
    }
}

void exprinspDestroy() {
    // Emptying the handle first means that Destroy finds nothing left to clear, and a second call
    // does nothing.
    if (const Window instance = std::exchange(state().instance, {})) destroyWindow(instance);
}

}  // namespace loom
