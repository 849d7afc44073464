#pragma once

// Waiting in a test for what happens elsewhere: in a child process, a thread of its own or the media
// library. A test waits for the event itself, for as long as a machine busy with other tests may need,
// and never a fixed time; a test that passes never waits the patience out.

#include <chrono>
#include <functional>
#include <thread>

namespace loom::test {

/// Long enough for a program to start, or a pipeline to play a short movie, on a loaded machine with
/// sanitizers, and far below the time-out of a whole test program.
inline constexpr std::chrono::seconds kPatience{60};
/// Between two looks, a real sleep: `done` may let the program's own queue run, which takes no time on an
/// injected clock.
inline constexpr std::chrono::milliseconds kLookInterval{5};

/// Looks until `done` answers true or the patience is over; whether it did.
inline bool waitUntil(const std::function<bool()>& done,
                      std::chrono::steady_clock::duration patience = kPatience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= giveUp) return false;
        std::this_thread::sleep_for(kLookInterval);
    }
    return true;
}

}  // namespace loom::test
