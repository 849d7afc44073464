#pragma once

namespace loom {

/// Creates the Qt application unless there is one. Fonts, artwork and the style's colours need it even
/// where no window is ever shown. It stays until the process ends.
void ensureQtApplication();

/// Qt's text carets blink by the machine's clock, which an injected clock stands in for everywhere else:
/// while one is injected they stand still, so that what a test sees on the screen follows no real time.
void qtFollowClockInjection();

}  // namespace loom
