#pragma once

// Files and data that another program drags onto one of ours. The desktop's drop is queued and handed, once
// its turn comes, to the one handler of the program, which says whether it took them. While files are
// dragged, each position is queued for the program's drag handler in the same way, which shows what a drop
// there would do; its answer to the last position tells the desktop whether to show the refusal cursor.

#include <functional>
#include <string>
#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// Data of one kind that came with a drop, under the desktop's name of its type, such as "text/plain".
struct DroppedData {
    std::string type;
    Bytes bytes;
};

struct DroppedFiles {
    Window window;  ///< The deepest of our windows under the point.
    Point onScreen;
    std::vector<std::string> hostPaths;  ///< Full, as the desktop gave them.
    bool link = false;                   ///< Shift was held: link rather than copy.
    std::vector<DroppedData> data;       ///< What came besides the files.
};

using FileDropHandler = std::function<bool(const DroppedFiles&)>;
void setFileDropHandler(FileDropHandler handler);
/// Whether a handler is there to take drops.
bool acceptsFileDrops();

/// As the desktop does it: queues the drop on the window under the point.
void injectFileDrop(Point onScreen, std::vector<std::string> hostPaths, bool link,
                    std::vector<DroppedData> data = {});

/// Files, or data of other kinds, on their way over our windows.
struct FileDrag {
    Window window;  ///< The deepest of our windows under the point; none once the drag has left them.
    Point onScreen;
    std::vector<std::string> hostPaths;  ///< Full, as the desktop gave them.
    bool link = false;                   ///< Shift is held.
    std::vector<DroppedData> data;       ///< What comes without files.
};

/// Answers whether a drop at that position would be taken. It is told once more, with no window, when the
/// drag leaves our windows.
using FileDragHandler = std::function<bool(const FileDrag&)>;
void setFileDragHandler(FileDragHandler handler);

/// As the desktop does it: queues a position of the drag over the window under the point.
void injectFileDragMove(Point onScreen, std::vector<std::string> hostPaths, bool link,
                        std::vector<DroppedData> data = {});
/// Queues the drag's leaving our windows without a drop.
void injectFileDragLeave();

/// The handler's answer to the last position it was told; false after a leave or a drop.
bool fileDragAccepted();

}  // namespace loom
