#pragma once

// The stored form that the link table and the library table share: elements of one size, the first a
// head, and element n the entry with number n. An entry starts with its flags and its number.

#include <optional>
#include <vector>

#include "platform/base/bytes.h"

namespace loom {

inline constexpr uint16_t kStoredEntryInUse = 0x0001;

/// Position n holds entry n + 1, and nothing where that number is free. No table when the head is wrong or
/// names more entries than there are bytes for.
std::optional<std::vector<ByteView>> readStoredTable(ByteView table, size_t elementSize);

/// The other way round. Entries are padded to the size of an element, and the free ones chained.
Bytes writeStoredTable(const std::vector<Bytes>& entries, size_t elementSize);

}  // namespace loom
