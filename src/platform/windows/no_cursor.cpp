#include "platform/windows/cursor.h"

namespace loom {

/// Serves until the window system brings its own.
[[gnu::weak]] Cursor setMouseCursor(Cursor) { return {}; }

}  // namespace loom
