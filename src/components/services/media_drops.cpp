#include "components/services/media_drops.h"

#include <algorithm>
#include <vector>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/services/media_data.h"
#include "components/services/media_formats.h"
#include "core/files/file_ref.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct Registration {
    Window window;
    KovPtr<KovDropTarget> target;
    KovDropToken token = 0;
};

struct DropState {
    std::vector<Registration> registrations;
    KovDropToken lastToken = 0;
};
DropState state;

/// The program's own windows take drops through its own handler.
bool isProgramDropWindow(Window window) {
    const WindowType type = wndTypeOf(window);
    return window == wndMainWindow() || type == WindowType::Map || type == WindowType::Library ||
           type == WindowType::Presentation;
}

Registration* registrationOf(Window window) {
    const auto at = std::ranges::find(state.registrations, window, &Registration::window);
    return at == state.registrations.end() ? nullptr : &*at;
}

/// The window or the nearest one that it lies in that has a target.
Window registeredWindowOf(Window window) {
    while (window && !registrationOf(window)) window = parentWindow(window);
    return window;
}

/// The dropped files as the program names them, and each other kind under a format of its type's name.
KovPtr<KovDataObject> dataOf(const DroppedFiles& drop) {
    KovPtr<KovDataObject> data = mediaNewData();
    std::vector<MediaFormatData>* formats = mediaDataFormats(data.get());
    if (!formats) return {};
    if (!drop.hostPaths.empty()) {
        std::vector<std::string> paths;
        for (const std::string& path : drop.hostPaths) paths.push_back(fileRefGetPath(fileRefFromHost(path)));
        if (const std::optional<uint16_t> id = mediaFormatId(kFormatDraggedFiles))
            mediaDataPut(*formats, *id, mediaDraggedFilesBlock(paths));
    }
    for (const DroppedData& kind : drop.data) {
        if (const std::optional<uint16_t> id = mediaFormatId(kind.type))
            mediaDataPut(*formats, *id, kind.bytes);
    }
    return data;
}

/// Enter, over and drop in turn, as a drag that ends where it came in; a refusal leaves instead.
bool deliver(KovDropTarget* target, KovDataObject* data, const DroppedFiles& drop) {
    const uint32_t keys = KOV_DRAG_LEFT_BUTTON | (drop.link ? KOV_DRAG_SHIFT : 0);
    const uint32_t offered = drop.link ? KOV_DROP_LINK : KOV_DROP_COPY;
    const KovPoint point{.v = drop.onScreen.y, .h = drop.onScreen.x};
    const auto methods = target->vtbl;
    uint32_t effect = offered;
    KovResult result = kovCallPlugin([&] { return methods->DragEnter(target, data, keys, point, &effect); });
    if (result == KOV_OK && effect != KOV_DROP_NONE) {
        effect = offered;
        result = kovCallPlugin([&] { return methods->DragOver(target, keys, point, &effect); });
    }
    if (result != KOV_OK || effect == KOV_DROP_NONE) {
        kovCallPlugin([&] { return methods->DragLeave(target); });
        return false;
    }
    effect = offered;
    result = kovCallPlugin([&] { return methods->Drop(target, data, keys, point, &effect); });
    return result == KOV_OK && effect != KOV_DROP_NONE;
}

}  // namespace

KovResult mediaDropRegister(Window window, KovDropTarget* target, KovDropToken* token) {
    if (!token || !target || !isWindow(window)) return KOV_E_BAD_ARGUMENT;
    *token = 0;
    // A window that went away leaves its handle stale, and its registration with it.
    std::erase_if(state.registrations, [](const Registration& entry) { return !isWindow(entry.window); });
    if (isProgramDropWindow(window) || registrationOf(window)) return KOV_E_WRONG_STATE;
    *token = ++state.lastToken;
    state.registrations.push_back({window, KovPtr<KovDropTarget>::share(target), *token});
    return KOV_OK;
}

KovResult mediaDropRevoke(KovDropToken token) {
    const auto at = std::ranges::find(state.registrations, token, &Registration::token);
    if (token == 0 || at == state.registrations.end()) return KOV_E_NOT_FOUND;
    // The target may be released into its plug-in, which may register again meanwhile.
    KovPtr<KovDropTarget> target = std::move(at->target);
    state.registrations.erase(at);
    return KOV_OK;
}

bool mediaDropHasTarget(Window window) { return bool(registeredWindowOf(window)); }

std::optional<bool> mediaDropToPlugin(const DroppedFiles& drop) {
    const Window window = registeredWindowOf(drop.window);
    if (!window) return std::nullopt;
    // The target stays while it is called, even when it revokes itself.
    KovPtr<KovDropTarget> target = KovPtr<KovDropTarget>::share(registrationOf(window)->target.get());
    KovPtr<KovDataObject> data = dataOf(drop);
    if (!data) return false;
    return deliver(target.get(), data.get(), drop);
}

void mediaDropsShutDown() {
    std::vector<Registration> gone = std::move(state.registrations);
    state = {};
}

}  // namespace loom
