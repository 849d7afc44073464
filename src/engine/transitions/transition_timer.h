#pragma once

#include <cstdint>

namespace loom {

/// Keeps the sound playing while a transition runs, and tells whether Esc was pressed.
bool transUserCancels();

/// Spreads the steps of an effect over its duration, and watches for Esc. It dispatches no message.
class TransitionTimer {
public:
    TransitionTimer(int durationMs, int steps);

    /// Waits until the next step is due; false when Esc was pressed.
    bool waitForStep();

private:
    uint64_t start_;
    uint64_t lastStepAt_;
    int durationMs_;
    int steps_;
    int step_ = 0;
};

}  // namespace loom
