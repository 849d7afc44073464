#pragma once

// The events on which an expression's value may change. Whoever stores an expression in an icon stores
// this list beside it, under `dependencyTagOf`.

#include <vector>

#include "core/ids.h"
#include "lang/variables/runtime_event.h"
#include "platform/base/enums.h"
#include "storage/byteorder/swapper.h"

namespace loom {

/// An event that is waited for, or one that is raised. An argument or qualifier of 0 stands for any.
struct Dependency {
    RuntimeEvent event = RuntimeEvent::None;
    int32_t argument = 0;  ///< An icon, a variable, a function, a key code or an interval.
    IconId qualifier;      ///< Of a variable.
};

/// One bit for each kind of event.
using EventMask = uint32_t;

constexpr EventMask eventBit(RuntimeEvent event) { return raw(event) < 32 ? EventMask(1) << raw(event) : 0; }

/// Whether the event's argument is an icon.
bool eventConcernsIcon(RuntimeEvent event);

struct DependencyList {
    static constexpr size_t kHeadSize = 12;
    static constexpr size_t kEntrySize = 10;
    static constexpr size_t kMaxEntries = 399;

    int32_t interval = 0;  ///< The shortest of the timer entries, in milliseconds; 0 without one.
    EventMask mask = 0;
    std::vector<Dependency> entries;

    /// Does nothing when the list is full or waits for the event already.
    void add(const Dependency& entry);
    bool waitsFor(const Dependency& event) const;
};

/// Any bytes are safe. The head is worked out from the entries.
DependencyList readDependencyList(ByteView stored);
Bytes writeDependencyList(const DependencyList& list);

/// The stored list for compiled code that belongs to `context`; no bytes when it depends on nothing.
Bytes exExprDependencies(IconId context, ByteView code);

/// Converts a stored list, and the key codes in it, to or from the other platform.
Error exDepsByteSwap(Swapper& list);

}  // namespace loom
