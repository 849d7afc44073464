/*
 * Keeps the list of the program's open windows with their types and ids, along with the main
 * window, the toolbar, the openers by type and the hooks that other folders fill in. Lookups by
 * type or id and the walks over all windows work on copies from which destroyed windows are left
 * out, while registering a window also purges the list itself. Drop tokens are held in the entries
 * and are given back before an entry goes.
 */
#include "toolkit/windows/registry.h"

#include <utility>

#include "platform/windows/window.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/module_resets.h"

namespace loom {
namespace {

struct Registry {
    std::vector<WindowEntry> entries;
    Window main;
    Window toolbar;
    std::map<WindowType, WindowOpener> openers;
    WindowHooks hooks;
} registry;

// The pointer holds only until an entry is added or removed.
WindowEntry* entryOf(Window window) {
    const auto found = std::ranges::find(registry.entries, window, &WindowEntry::window);
    return found == registry.entries.end() ? nullptr : &*found;
}

bool takesDrops(WindowType type) {
    return type == WindowType::Map || type == WindowType::Library || type == WindowType::Presentation;
}

void startDrops(WindowEntry& entry) {
    // A token of 0 means that the window is not a drop target, so calling this again neither
    // registers twice nor misses a window whose earlier attempt gave 0.
    if (entry.dropToken == 0 && takesDrops(entry.type))
        entry.dropToken = registry.hooks.takeDrops(entry.window);
}

void stopDrops(WindowEntry& entry) {
    // The token is cleared before the hook runs, so a second call does nothing.
    if (entry.dropToken != 0) registry.hooks.stopDrops(std::exchange(entry.dropToken, 0));
}

/// A window that was destroyed along with its owner had no chance to leave.
void forgetDestroyed() {
    // Tokens are given back first, as the entries that hold them are erased next.
    for (WindowEntry& entry : registry.entries)
        if (!isWindow(entry.window)) stopDrops(entry);
    std::erase_if(registry.entries, [](const WindowEntry& entry) { return !isWindow(entry.window); });
}

Window walk(const std::vector<WindowEntry>& entries, const WindowVisitor& visit) {
    // A visitor returns true to go on. The window at which it returns false is the result, and a
    // null window means that all were visited.
    const auto stop = std::ranges::find_if_not(entries, visit);
    return stop == entries.end() ? Window() : stop->window;
}

}  // namespace

void wndRegistryInit() { wndRegistryTerm(); }

void wndRegistryTerm() {
    // This drops the hooks and any remaining tokens without calling `stopDrops`;
    // `wndStopDropTargets` has to come first if drop targets are still held.
    registry = {};
    resetChildWindows();
    resetCaptionMode();
}

WindowHooks& windowHooks() { return registry.hooks; }

void wndSetMainWindow(Window window) { registry.main = window; }
Window wndMainWindow() { return registry.main; }
void wndSetToolbar(Window window) { registry.toolbar = window; }
Window wndToolbar() { return isWindow(registry.toolbar) ? registry.toolbar : Window(); }

void wndRegister(Window window, WindowType type, uint32_t id) {
    forgetDestroyed();
    registry.entries.push_back({window, type, id, tbarShownByUser()});
    startDrops(registry.entries.back());
    // Called last, so that the hook finds the new entry already in the list.
    registry.hooks.windowsChanged();
}

void wndUnregister(Window window) {
    const auto found = std::ranges::find(registry.entries, window, &WindowEntry::window);
    if (found == registry.entries.end()) return;
    stopDrops(*found);
    registry.entries.erase(found);
    registry.hooks.windowsChanged();
}

void wndSetPlacedWithToolbar(Window window, bool withToolbar) {
    if (WindowEntry* entry = entryOf(window)) entry->placedWithToolbar = withToolbar;
}

void wndStartDropTargets() {
    forgetDestroyed();
    for (WindowEntry& entry : registry.entries) startDrops(entry);
}

void wndStopDropTargets() {
    for (WindowEntry& entry : registry.entries) stopDrops(entry);
}

uint32_t wndIdOf(Window window) {
    const WindowEntry* entry = entryOf(window);
    return entry ? entry->id : 0;
}

WindowType wndTypeOf(Window window) {
    const WindowEntry* entry = entryOf(window);
    return entry ? entry->type : WindowType::None;
}

Window wndFindByType(WindowType type) {
    // The test is inverted because the walk stops at the first false, which here means a match.
    return wndForEach([=](const WindowEntry& entry) { return entry.type != type; });
}

Window wndFindByTypeId(WindowType type, uint32_t id) {
    return wndForEach([=](const WindowEntry& entry) { return entry.type != type || entry.id != id; });
}

Window wndTopDocumentWindow() {
    for (Window child : childWindows(registry.main)) {
        if (wndTypeOf(child) == WindowType::Map || wndTypeOf(child) == WindowType::Library) return child;
    }
    return {};
}

std::vector<WindowEntry> wndEntries() {
    // Being a copy, it lets a visitor register or unregister windows during a walk.
    std::vector<WindowEntry> alive = registry.entries;
    std::erase_if(alive, [](const WindowEntry& entry) { return !isWindow(entry.window); });
    return alive;
}

std::vector<WindowEntry> wndChildEntries() {
    std::vector<WindowEntry> entries;
    for (Window child : childWindows(registry.main)) {
        if (const WindowEntry* entry = entryOf(child)) entries.push_back(*entry);
    }
    // Children come topmost first, so the result runs from the bottom up. `windSaveOpenWindows`
    // relies on this order, and children that are not registered are left out.
    std::ranges::reverse(entries);
    return entries;
}

Window wndForEach(const WindowVisitor& visit) { return walk(wndEntries(), visit); }
Window wndSearchChildren(const WindowVisitor& visit) { return walk(wndChildEntries(), visit); }

void windSetOpener(WindowType type, WindowOpener open) { registry.openers[type] = std::move(open); }

WindowOpener windOpenerOf(WindowType type) {
    // Looked up with `find`, as indexing would add an empty opener for each type asked about.
    const auto found = registry.openers.find(type);
    return found == registry.openers.end() ? nullptr : found->second;
}

}  // namespace loom
