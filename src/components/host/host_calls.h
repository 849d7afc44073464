#pragma once

// Functions that plug-ins call never throw: an internal error raised inside one is held until the plug-in
// has returned, and the host raises it again there.

#include <exception>
#include <utility>

namespace loom {

/// Keeps an exception that a host function met while a plug-in called it.
void kovHoldException(std::exception_ptr error) noexcept;

/// Raises again, once, what `kovHoldException` kept.
void kovRaiseHeld();

/// Runs the body of a function that a plug-in calls. On an exception it answers `failure`.
template <typename Result, typename Body>
Result kovShield(Result failure, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        kovHoldException(std::current_exception());
        return failure;
    }
}

/// Calls into a plug-in, then raises what a host function held meanwhile.
template <typename Call>
decltype(auto) kovCallPlugin(Call&& call) {
    struct RaiseAfter {
        ~RaiseAfter() noexcept(false) {
            if (std::uncaught_exceptions() == 0) kovRaiseHeld();
        }
    } raiseAfter;
    return std::forward<Call>(call)();
}

}  // namespace loom
