#pragma once

// Numbered memory handles for plug-ins: slot numbers from 1, reused oldest first.

#include <cstdint>
#include <vector>

#include "core/memory.h"

namespace loom {

class PluginHandleTable {
public:
    /// 0 when every slot is in use and the table cannot grow, or memory is short.
    int32_t add(size_t size, bool zeroed);
    void free(int32_t handle);
    /// The block, now the caller's; a null handle for a free or unknown slot.
    MemHandle take(int32_t handle);
    int32_t size(int32_t handle) const;
    bool resize(int32_t handle, int32_t size);
    MemHandle block(int32_t handle) const;

    size_t capacity() const { return slots_.size(); }
    size_t used() const { return used_; }

private:
    struct Slot {
        MemHandle block;
        int32_t sizeOrNext = 0;  ///< The size asked for; in a free slot the next free slot.
    };

    bool grow();
    void release(int32_t handle);
    bool holds(int32_t handle) const;

    std::vector<Slot> slots_;
    uint16_t freeHead_ = 0;
    uint16_t freeTail_ = 0;
    size_t used_ = 0;
};

}  // namespace loom
