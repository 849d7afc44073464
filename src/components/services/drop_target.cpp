/*
 * Answers the drag calls made for one window by asking the shared hooks. Entering holds the data
 * object, and each move describes it as a FileDrag for the enter and over hooks. A drop describes
 * the data it is handed itself, then ends the drag just as a leave does. Each target has its own
 * DropState, which mediaReaderForWindow gives its window before registering; the token it returns
 * is what mediaReaderRelease needs to undo that.
 */
#include "components/services/drop_target.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/host/host_classes.h"
#include "components/services/media_data.h"
#include "components/services/media_formats.h"
#include "core/files/file_ref.h"
#include "core/files/file_ref_disk.h"
#include "core/time/wait_cursor.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

/// One registered window's drop state.
struct DropState {
    // The accepts hook is asked about this window, whereas a FileDrag names the one found under
    // the pointer.
    Window window;
    KovPtr<KovDataObject> dragged;  ///< Held from the enter to the leave.
    uint32_t keys = 0;
    uint32_t keysAtEnter = 0;
    bool firstMoveHandled = false;
};

DropTargetHooks hooks;

DropState& stateOf(KovDropTarget* self) { return hostFields<DropState>(hostInstance(self)); }

/// Copy, or link with Shift held.
uint32_t effectFor(uint32_t keys) { return (keys & KOV_DRAG_SHIFT) ? KOV_DROP_LINK : KOV_DROP_COPY; }

Point screenPoint(KovPoint point) { return {point.h, point.v}; }

/// What the data object holds as the platform layer tells it: the dragged files by their host paths, and
/// every other format by the name of its type.
FileDrag dragOf(KovDataObject* data, uint32_t keys, KovPoint point) {
    FileDrag drag{.window = windowFromPoint(screenPoint(point)),
                  .onScreen = screenPoint(point),
                  .link = (keys & KOV_DRAG_SHIFT) != 0};
    const std::vector<MediaFormatData>* formats = data ? mediaDataFormats(data) : nullptr;
    if (!formats) return drag;
    const std::optional<uint16_t> filesFormat = mediaFormatId(kFormatDraggedFiles);
    for (const MediaFormatData& format : *formats) {
        // When dragged files have no id, filesFormat is empty and equals no format, so every
        // format takes the other branch and goes by name.
        if (format.format == filesFormat) {
            for (const std::string& path :
                 mediaDraggedFiles(format.bytes).value_or(std::vector<std::string>{}))
                drag.hostPaths.push_back(fileRefGetHostPath(fileRefFromPath(path)));
        } else if (const std::optional<std::string> name = mediaFormatName(format.format)) {
            drag.data.push_back({*name, format.bytes});
        }
    }
    return drag;
}

bool accepts(const DropState& state) { return hooks.accepts(state.window); }

KovResult dragEnter(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint,
                    uint32_t* effect) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        if (!effect || !data) return KOV_E_BAD_ARGUMENT;
        DropState& state = stateOf(self);
        *effect = KOV_DROP_NONE;
        state.keys = state.keysAtEnter = keys;
        // A refusal still returns KOV_OK; the caller learns of it from the effect, which stays
        // KOV_DROP_NONE.
        if (!accepts(state)) return KOV_OK;
        *effect = effectFor(keys);
        state.firstMoveHandled = false;
        // Held because later moves bring no data object of their own, yet each has to describe it
        // to the hooks.
        state.dragged = KovPtr<KovDataObject>::share(data);
        return KOV_OK;
    });
}

KovResult dragOver(KovDropTarget* self, uint32_t keys, KovPoint point, uint32_t* effect) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        DropState& state = stateOf(self);
        state.keys = keys;
        uint32_t answer = effectFor(keys);
        if (state.dragged && accepts(state)) {
            const FileDrag drag = dragOf(state.dragged.get(), keys, point);
            // The exchange gives the old flag and sets it, so enter is asked on the first move
            // only. The over hook is asked on that move too, even after enter refused, and a
            // refusal from either makes the answer KOV_DROP_NONE.
            if (!std::exchange(state.firstMoveHandled, true) && !hooks.enter(drag)) answer = KOV_DROP_NONE;
            if (!hooks.over(drag)) answer = KOV_DROP_NONE;
        } else {
            answer = KOV_DROP_NONE;
        }
        if (effect) *effect = answer;
        return KOV_OK;
    });
}

KovResult dragLeave(KovDropTarget* self) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        hooks.leave();
        stateOf(self).dragged.reset();
        return KOV_OK;
    });
}

KovResult drop(KovDropTarget* self, KovDataObject* data, uint32_t keys, KovPoint point,
               uint32_t* effect) noexcept {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        DropState& state = stateOf(self);
        state.keys = keys;
        bool done = false;
        // The data is this call's, not what the enter left. Without data, or when the window takes
        // nothing now, the drop hook is skipped, but the drag is still ended below.
        if (data && accepts(state)) {
            const WaitCursor waiting;
            FileDrag drag = dragOf(data, keys, point);
            done = hooks.drop({.window = drag.window,
                               .onScreen = drag.onScreen,
                               .hostPaths = std::move(drag.hostPaths),
                               .link = drag.link,
                               .data = std::move(drag.data)});
        }
        (void)dragLeave(self);
        // For example, a drop taken with Shift held gives KOV_DROP_LINK and KOV_OK, and one that
        // was refused gives KOV_DROP_NONE and KOV_S_DROP_CANCELLED.
        if (effect) *effect = done ? effectFor(keys) : KOV_DROP_NONE;
        return done ? KOV_OK : KOV_S_DROP_CANCELLED;
    });
}

constexpr KovDropTargetVtbl kDropMethods = {KOV_HOST_UNKNOWN(KovDropTarget), dragEnter, dragOver, dragLeave,
                                            drop};
constexpr HostInterface kDropInterfaces[] = {{&IID_KovDropTarget, makeHostInterface<kDropMethods>}};

const HostClass& dropTargetClass() {
    static const HostClass hostClass = hostClassOf<DropState>(&CLSID_KovDropTarget, kDropInterfaces);
    return hostClass;
}

}  // namespace

DropTargetHooks& dropTargetHooks() { return hooks; }

Error dropTargetRegister() { return kovAddBuiltinClass(dropTargetClass()); }

// Targets of this class all point at the one kDropMethods table, so comparing addresses settles it
// without calling into a target that may be a plug-in's.
bool isHostDropTarget(const KovDropTarget* target) { return target && target->vtbl == &kDropMethods; }

KovDropToken mediaReaderForWindow(Window window) {
    const KovPtr<KovMediaDragDrop> drops =
        kovMake<KovMediaDragDrop>(CLSID_KovMediaServices, IID_KovMediaDragDrop);
    const KovPtr<KovDropTarget> target = kovMake<KovDropTarget>(CLSID_KovDropTarget, IID_KovDropTarget);
    if (!drops || !target) return 0;
    // The window has to be in place before Register, since the drag calls that follow ask the
    // hooks about it.
    stateOf(target.get()).window = window;
    KovDropToken token = 0;
    const KovResult registered = drops->Register(drops.get(), window.bits(), target.get(), &token);
    return registered == KOV_OK ? token : 0;
}

bool mediaReaderRelease(KovDropToken token) {
    if (token == 0) return true;
    const KovPtr<KovMediaDragDrop> drops =
        kovMake<KovMediaDragDrop>(CLSID_KovMediaServices, IID_KovMediaDragDrop);
    return drops && drops->Revoke(drops.get(), token) == KOV_OK;
}

}  // namespace loom
