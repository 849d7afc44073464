#pragma once

#include <functional>

namespace loom::drive {

/// Starts the application with a new course and no splash, calls `started`, runs the main loop until it is
/// asked to quit, and ends the application without a question. False when it could not start.
bool runApplication(const std::function<void()>& started);

}  // namespace loom::drive
