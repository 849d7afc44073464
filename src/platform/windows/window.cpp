#include "platform/windows/window.h"

#include <algorithm>

#include "platform/base/scope.h"
#include "platform/qt/input_queue.h"
#include "platform/qt/window_state.h"
#include "platform/text/code_page.h"
#include "platform/windows/caret.h"
#include "platform/windows/focus.h"

namespace loom {
namespace {

struct WindowTable {
    std::map<std::string, WindowClass> classes;
    HandleTable<Window, WindowRef> windows;
    std::vector<Window> topLevels;
    uint64_t created = 0;
} table;

std::string classKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) c = asciiToLower(c);
    return key;
}

WindowProc chain(ChainedProc proc, WindowProc next) {
    return [proc = std::move(proc), next = std::move(next)](const Message& message) {
        return proc(message, next);
    };
}

WindowRef addWindow(const WindowSpec& spec, const WindowClass& windowClass) {
    const auto window = std::make_shared<WindowState>();
    window->handle = table.windows.emplace(window);
    window->serial = ++table.created;
    window->windowClass = windowClass;
    window->proc = std::make_shared<WindowProc>(windowClass.proc);
    window->text = spec.text;
    window->style = spec.style.without(WindowStyle::Visible);
    window->id = spec.id;
    window->rect =
        Rect::at(spec.rect.topLeft(), {std::max(spec.rect.width(), 0), std::max(spec.rect.height(), 0)});
    window->client = layOutFrame(*window).client;
    if (window->isChild()) {
        window->parent = spec.parent;
    } else {
        window->owner = topLevelWindow(spec.parent);
    }
    std::vector<Window>& siblings = siblingsOf(*window);
    siblings.insert(siblings.begin(), window->handle);
    createWidgets(*window);
    return window;
}

/// The last step of a destruction, which sends nothing and so cannot be interrupted.
void removeWindow(const WindowRef& window) {
    if (window->gone) return;
    for (Window child : std::vector(window->children)) removeWindow(findWindow(child));
    if (caretWindow() == window->handle) destroyCaret();
    killWindowTimers(window->handle);
    releaseImage(*window);
    std::erase(siblingsOf(*window), window->handle);
    table.windows.erase(window->handle);
    window->gone = true;
    retireWidgets(*window);
}

/// Tells parents before their children.
void announceDestruction(const WindowRef& window) {
    releaseClipboardOwner(window->handle);
    sendMessage(window->handle, Msg::Destroy);
    for (Window handle : std::vector(window->children)) {
        const WindowRef child = findWindow(handle);
        if (child && !std::exchange(child->destroying, true)) announceDestruction(child);
    }
}

/// Removes children before their parents.
void finishDestruction(const WindowRef& window) {
    const ScopeExit remove([&] { removeWindow(window); });
    for (Window handle : std::vector(window->children)) {
        if (const WindowRef child = findWindow(handle)) finishDestruction(child);
    }
    if (!std::exchange(window->finishing, true)) sendMessage(window->handle, Msg::NcDestroy);
}

}  // namespace

WindowRef findWindow(Window window) {
    const WindowRef* found = table.windows.find(window);
    return found ? *found : nullptr;
}

std::vector<Window>& siblingsOf(const WindowState& window) {
    const WindowRef parent = findWindow(window.parent);
    return parent ? parent->children : table.topLevels;
}

std::vector<Window> topLevelWindows() { return table.topLevels; }

void endWindows() {
    for (Window window : topLevelWindows()) destroyWindow(window);
    while (!table.topLevels.empty()) removeWindow(findWindow(table.topLevels.front()));
    table.classes.clear();
}

bool registerWindowClass(WindowClass windowClass) {
    std::string key = classKey(windowClass.name);
    return table.classes.try_emplace(std::move(key), std::move(windowClass)).second;
}

bool registerSuperclass(std::string_view name, std::string_view baseName, ChainedProc proc) {
    const WindowClass* base = findWindowClass(baseName);
    if (!base) return false;
    WindowClass derived = *base;
    derived.name = name;
    derived.proc = chain(std::move(proc), base->proc);
    return registerWindowClass(std::move(derived));
}

const WindowClass* findWindowClass(std::string_view name) {
    const auto found = table.classes.find(classKey(name));
    return found == table.classes.end() ? nullptr : &found->second;
}

Window createWindow(const WindowSpec& spec) {
    const WindowClass* windowClass = findWindowClass(spec.className);
    const WindowRef parent = findWindow(spec.parent);
    if (!windowClass || (spec.style.has(WindowStyle::Child) && (!parent || parent->destroying))) return {};

    const WindowRef window = addWindow(spec, *windowClass);
    const Window handle = window->handle;
    ScopeExit abandon([&] { removeWindow(window); });
    if (sendMessage(Message::withPayload(handle, Msg::NcCreate, spec)) == kRefuseCreation) {
        finishDestruction(window);
        return {};
    }
    if (sendMessage(Message::withPayload(handle, Msg::Create, spec)) == kRefuseCreation) {
        destroyWindow(handle);
        return {};
    }
    abandon.dismiss();
    sendSize(*window);
    sendMove(*window);
    if (spec.style.has(WindowStyle::Visible)) showWindow(handle);
    return window->gone ? Window() : handle;
}

void destroyWindow(Window handle) {
    const WindowRef window = findWindow(handle);
    if (!window || std::exchange(window->destroying, true)) return;
    const ScopeExit remove([&] { removeWindow(window); });

    for (Window other : topLevelWindows()) {
        if (ownerWindow(other) == handle) destroyWindow(other);
    }
    window->style.clear(WindowStyle::Visible);
    withdrawInput(window);
    syncVisibility(window);
    announceDestruction(window);
    withdrawInput(window);
    finishDestruction(window);
}

bool isWindow(Window window) { return table.windows.find(window) != nullptr; }

Answer sendMessage(const Message& message) {
    // Both stay alive for the call, though it may destroy the window or replace the procedure.
    const WindowRef window = findWindow(message.window);
    if (!window) return 0;
    const std::shared_ptr<WindowProc> proc = window->proc;
    return (*proc)(message);
}

bool isWindowOfClass(Window window, std::string_view className) {
    return isWindow(window) && classKey(windowClassName(window)) == classKey(className);
}

WindowProc setWindowProc(Window handle, WindowProc proc) {
    const WindowRef window = findWindow(handle);
    if (!window || !proc) return {};
    return *std::exchange(window->proc, std::make_shared<WindowProc>(std::move(proc)));
}

WindowProc subclassWindow(Window handle, ChainedProc proc) {
    const WindowRef window = findWindow(handle);
    return window ? setWindowProc(handle, chain(std::move(proc), *window->proc)) : WindowProc();
}

}  // namespace loom
