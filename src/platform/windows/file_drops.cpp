/*
 * Hands dragged and dropped files or data to the program's two handlers through calls posted to
 * the window under the pointer. A drag's answer is stored when its call runs, so fileDragAccepted
 * tells of the last position handled, not of one still waiting.
 */
#include "platform/windows/file_drops.h"

#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

struct FileDropState {
    FileDropHandler handler;
    FileDragHandler dragHandler;
    bool dragAccepted = false;
};
FileDropState state;

}  // namespace

void setFileDropHandler(FileDropHandler handler) { state.handler = std::move(handler); }

bool acceptsFileDrops() { return bool(state.handler); }

void injectFileDrop(Point onScreen, std::vector<std::string> hostPaths, bool link,
                    std::vector<DroppedData> data) {
    const Window window = windowFromPoint(onScreen);
    if (!window || (hostPaths.empty() && data.empty())) return;
    // The call runs later, so it owns its paths and data.
    postCall(window, [drop = DroppedFiles{window, onScreen, std::move(hostPaths), link, std::move(data)}] {
        // A drop ends the drag, so its answer mustn't carry over to the next one.
        state.dragAccepted = false;
        if (state.handler) static_cast<void>(state.handler(drop));
    });
}

void setFileDragHandler(FileDragHandler handler) { state.dragHandler = std::move(handler); }

void injectFileDragMove(Point onScreen, std::vector<std::string> hostPaths, bool link,
                        std::vector<DroppedData> data) {
    const Window window = windowFromPoint(onScreen);
    // Over none of the windows, or with nothing to offer, a move counts as leaving.
    if (!window || (hostPaths.empty() && data.empty())) return injectFileDragLeave();
    postCall(window, [drag = FileDrag{window, onScreen, std::move(hostPaths), link, std::move(data)}] {
        // Without a drag handler every position is refused.
        state.dragAccepted = state.dragHandler && state.dragHandler(drag);
    });
}

void injectFileDragLeave() {
    postCall({}, [] {
        state.dragAccepted = false;
        if (state.dragHandler) static_cast<void>(state.dragHandler(FileDrag{}));
    });
}

bool fileDragAccepted() { return state.dragAccepted; }

}  // namespace loom
