#include "components/host/host_calls.h"

namespace loom {
namespace {

// The first error that host functions met while a plug-in ran; later ones add nothing.
std::exception_ptr held;

}  // namespace

void kovHoldException(std::exception_ptr error) noexcept {
    if (!held) held = std::move(error);
}

void kovRaiseHeld() {
    if (std::exception_ptr error = std::exchange(held, nullptr)) std::rethrow_exception(error);
}

}  // namespace loom
