#include "components/services/media_drops.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/services/drop_target.h"
#include "components/services/media_data.h"
#include "components/services/media_formats.h"
#include "core/files/file_ref.h"
#include "platform/system/shared_library.h"
#include "platform/windows/window.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

struct Registration {
    Window window;
    KovPtr<KovDropTarget> target;
    KovDropToken token = 0;
};

/// A target that files are being dragged over: it has entered and not yet left.
struct DragOver {
    Window window;
    KovPtr<KovDropTarget> target;
    std::vector<std::string> hostPaths;
    std::vector<DroppedData> data;
    bool accepted = false;
};

struct DropState {
    std::vector<Registration> registrations;
    KovDropToken lastToken = 0;
    std::optional<DragOver> over;
};
DropState state;

/// The program's own windows take drops through its own targets.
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

/// The keys, the effect offered and the point of a position of a drag.
struct DragPlace {
    uint32_t keys = 0;
    uint32_t offered = 0;
    KovPoint point{};
};

DragPlace placeOf(Point onScreen, bool link) {
    return {.keys = uint32_t(KOV_DRAG_LEFT_BUTTON | (link ? KOV_DRAG_SHIFT : 0)),
            .offered = uint32_t(link ? KOV_DROP_LINK : KOV_DROP_COPY),
            .point = {.v = onScreen.y, .h = onScreen.x}};
}

/// Enter, then over; whether the target would take a drop. A refusal on entering leaves at once.
bool enterAndMove(KovDropTarget* target, KovDataObject* data, const DragPlace& place) {
    const auto methods = target->vtbl;
    uint32_t effect = place.offered;
    const KovResult entered =
        kovCallPlugin([&] { return methods->DragEnter(target, data, place.keys, place.point, &effect); });
    if (entered != KOV_OK) return false;
    if (effect == KOV_DROP_NONE) return false;
    effect = place.offered;
    const KovResult moved =
        kovCallPlugin([&] { return methods->DragOver(target, place.keys, place.point, &effect); });
    return moved == KOV_OK && effect != KOV_DROP_NONE;
}

bool moveOver(KovDropTarget* target, const DragPlace& place) {
    uint32_t effect = place.offered;
    const KovResult moved =
        kovCallPlugin([&] { return target->vtbl->DragOver(target, place.keys, place.point, &effect); });
    return moved == KOV_OK && effect != KOV_DROP_NONE;
}

void leave(KovDropTarget* target) {
    kovCallPlugin([&] { return target->vtbl->DragLeave(target); });
}

bool dropOn(KovDropTarget* target, KovDataObject* data, const DragPlace& place) {
    uint32_t effect = place.offered;
    const KovResult dropped =
        kovCallPlugin([&] { return target->vtbl->Drop(target, data, place.keys, place.point, &effect); });
    return dropped == KOV_OK && effect != KOV_DROP_NONE;
}

bool sameData(const std::vector<DroppedData>& a, const std::vector<DroppedData>& b) {
    return std::ranges::equal(a, b, [](const DroppedData& x, const DroppedData& y) {
        return x.type == y.type && std::ranges::equal(x.bytes, y.bytes);
    });
}

/// Whether a drag at the window is another than the one that the targets were told of.
template <typename Drag>
bool isOtherDrag(const DragOver& over, Window window, const Drag& drag) {
    return over.window != window || over.hostPaths != drag.hostPaths || !sameData(over.data, drag.data);
}

/// The program's own target takes a drop that came without a drag as one that has entered and not yet
/// moved, so that it shows nothing; a plug-in's hears a move as well.
bool enterForDrop(KovDropTarget* target, KovDataObject* data, const DragPlace& place) {
    if (!isHostDropTarget(target)) return enterAndMove(target, data, place);
    uint32_t effect = place.offered;
    const KovResult entered = kovCallPlugin(
        [&] { return target->vtbl->DragEnter(target, data, place.keys, place.point, &effect); });
    return entered == KOV_OK && effect != KOV_DROP_NONE;
}

/// The target that the drag was over hears it leave.
void endDragOver() {
    if (std::optional<DragOver> over = std::exchange(state.over, std::nullopt)) leave(over->target.get());
}

/// The target of the registered window at or around the window, with a reference of its own, since a
/// plug-in may revoke it while it is called.
KovPtr<KovDropTarget> targetAt(Window window) {
    const Registration* registration = registrationOf(window);
    return registration ? KovPtr<KovDropTarget>::share(registration->target.get()) : KovPtr<KovDropTarget>();
}

}  // namespace

KovResult mediaDropRegister(Window window, KovDropTarget* target, KovDropToken* token) {
    // The token's place is the plug-in's, written without trusting its address.
    if (!token || !writeModuleOut(token, KovDropToken(0)) || !target || !isWindow(window))
        return KOV_E_BAD_ARGUMENT;
    // The target is kept and called at every drag over its window: it is taken only with a method table
    // that can be read from its first routine to its Drop.
    if (!KOV_MODULE_METHOD(target, KovDropTargetVtbl, QueryInterface) ||
        !KOV_MODULE_METHOD(target, KovDropTargetVtbl, Drop))
        return KOV_E_BAD_ARGUMENT;
    // A window that went away leaves its handle stale, and its registration with it.
    std::erase_if(state.registrations, [](const Registration& entry) { return !isWindow(entry.window); });
    if (isProgramDropWindow(window) != isHostDropTarget(target) || registrationOf(window))
        return KOV_E_WRONG_STATE;
    const KovDropToken made = state.lastToken + 1;
    if (!writeModuleOut(token, made)) return KOV_E_BAD_ARGUMENT;
    state.lastToken = made;
    state.registrations.push_back({window, KovPtr<KovDropTarget>::share(target), made});
    return KOV_OK;
}

KovResult mediaDropRevoke(KovDropToken token) {
    const auto at = std::ranges::find(state.registrations, token, &Registration::token);
    if (token == 0 || at == state.registrations.end()) return KOV_E_NOT_FOUND;
    // The target may be released into its plug-in, which may register again meanwhile.
    KovPtr<KovDropTarget> target = std::move(at->target);
    if (state.over && state.over->window == at->window) state.over.reset();
    state.registrations.erase(at);
    return KOV_OK;
}

std::optional<bool> mediaDragToTarget(const FileDrag& drag) {
    const Window window = registeredWindowOf(drag.window);
    if (state.over && isOtherDrag(*state.over, window, drag)) endDragOver();
    if (!window) return std::nullopt;
    const DragPlace place = placeOf(drag.onScreen, drag.link);
    if (state.over) {
        // The plug-in may revoke its target while it hears the move, which ends the drag over it.
        const KovPtr<KovDropTarget> target = KovPtr<KovDropTarget>::share(state.over->target.get());
        const bool accepted = moveOver(target.get(), place);
        if (state.over) state.over->accepted = accepted;
        return accepted;
    }
    KovPtr<KovDropTarget> target = targetAt(window);
    KovPtr<KovDataObject> data = dataOf({.hostPaths = drag.hostPaths, .data = drag.data});
    if (!data) return false;
    const bool accepted = enterAndMove(target.get(), data.get(), place);
    // A target revoked while it heard the enter is no longer followed.
    if (const Registration* still = registrationOf(window); still && still->target.get() == target.get())
        state.over = DragOver{window, std::move(target), drag.hostPaths, drag.data, accepted};
    return accepted;
}

std::optional<bool> mediaDropToTarget(const DroppedFiles& drop) {
    const Window window = registeredWindowOf(drop.window);
    if (state.over && isOtherDrag(*state.over, window, drop)) endDragOver();
    if (!window) return std::nullopt;
    // A drop ends a drag that has entered without a leave, unless the target refused it there.
    const std::optional<DragOver> over = std::exchange(state.over, std::nullopt);
    KovPtr<KovDropTarget> target = targetAt(window);
    KovPtr<KovDataObject> data = dataOf(drop);
    if (!data) return false;
    const DragPlace place = placeOf(drop.onScreen, drop.link);
    const bool accepted = over ? over->accepted : enterForDrop(target.get(), data.get(), place);
    // A target that its plug-in revoked while it heard the enter only hears the leave.
    const Registration* still = registrationOf(window);
    if (!accepted || !still || still->target.get() != target.get()) {
        leave(target.get());
        return false;
    }
    return dropOn(target.get(), data.get(), place);
}

void mediaDropsShutDown() {
    endDragOver();
    std::vector<Registration> gone = std::move(state.registrations);
    state = {};
}

}  // namespace loom
