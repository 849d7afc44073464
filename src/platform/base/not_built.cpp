/*
 * Passes each report to one process-wide listener, and drops it while none is set.
 */
#include "platform/base/not_built.h"

#include <utility>

namespace loom {
namespace {

NotBuiltListener currentListener;

}  // namespace

void notBuilt(std::string_view feature) {
    // Calling an empty `std::function` would throw.
    if (currentListener) currentListener(feature);
}

NotBuiltListener setNotBuiltListener(NotBuiltListener listener) {
    return std::exchange(currentListener, std::move(listener));
}

}  // namespace loom
