#pragma once

// One registration of a live expression, and the form in which the table of them is saved.

#include <memory>
#include <vector>

#include "engine/tracking/dependencies.h"
#include "engine/tracking/live_expressions.h"

namespace loom {

struct TrackedExpression {
    TriggerKind kind{};
    IconId icon;    ///< The one being presented.
    IconId holder;  ///< The one that has the code: `icon` or its library icon.
    PropertyTag tag{};
    int32_t object = 0;
    Flags<LiveFlag> flags;
    DependencyList dependencies;

    std::optional<Value> lastValue;
    bool due = false;  ///< The next update evaluates it.
    bool evaluating = false;
    bool forgotten = false;  ///< It has left the table, while a walk may still hold it.
};

/// In the order of registration.
using TrackedExpressions = std::vector<std::shared_ptr<TrackedExpression>>;

/// Whether the saved table, whose size is a 16-bit number, has room for one more.
bool trackedTableHasRoom(const TrackedExpressions& table, const TrackedExpression& another);

/// Last values are not saved.
Bytes writeTrackedTable(const TrackedExpressions& table);
/// Nothing when the bytes make no sense.
std::optional<TrackedExpressions> readTrackedTable(ByteView saved);

}  // namespace loom
