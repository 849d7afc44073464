#include "components/host/plugin_handles.h"

namespace loom {
namespace {

constexpr size_t kGrowBy = 32;
constexpr size_t kMostSlots = 8160;  // The slot array stays within 64 KB.

}  // namespace

bool PluginHandleTable::holds(int32_t handle) const {
    return handle >= 1 && size_t(handle) <= slots_.size() && bool(slots_[size_t(handle) - 1].block);
}

bool PluginHandleTable::grow() {
    if (slots_.size() + kGrowBy > kMostSlots) return false;
    const size_t first = slots_.size() + 1;
    slots_.resize(slots_.size() + kGrowBy);
    for (size_t number = first; number < slots_.size(); ++number)
        slots_[number - 1].sizeOrNext = int32_t(number + 1);
    slots_.back().sizeOrNext = 0;
    if (freeTail_ != 0)
        slots_[freeTail_ - 1].sizeOrNext = int32_t(first);
    else
        freeHead_ = uint16_t(first);
    freeTail_ = uint16_t(slots_.size());
    return true;
}

int32_t PluginHandleTable::add(size_t size, bool zeroed) {
    (void)zeroed;  // New blocks always start zeroed.
    if (used_ == slots_.size() && !grow()) return 0;
    if (freeHead_ == 0) return 0;
    const MemHandle block = memAlloc(size);
    if (!block) return 0;
    const uint16_t number = freeHead_;
    Slot& slot = slots_[number - 1];
    freeHead_ = uint16_t(slot.sizeOrNext);
    if (freeHead_ == 0) freeTail_ = 0;
    slot = {block, int32_t(size)};
    ++used_;
    return number;
}

void PluginHandleTable::release(int32_t handle) {
    slots_[size_t(handle) - 1] = {};
    if (freeHead_ == 0) freeHead_ = uint16_t(handle);
    if (freeTail_ != 0) slots_[freeTail_ - 1].sizeOrNext = handle;
    freeTail_ = uint16_t(handle);
    --used_;
}

void PluginHandleTable::free(int32_t handle) {
    if (!holds(handle)) return;
    memFree(slots_[size_t(handle) - 1].block);
    release(handle);
}

MemHandle PluginHandleTable::take(int32_t handle) {
    if (!holds(handle)) return {};
    const MemHandle block = slots_[size_t(handle) - 1].block;
    release(handle);
    return block;
}

int32_t PluginHandleTable::size(int32_t handle) const {
    return holds(handle) ? slots_[size_t(handle) - 1].sizeOrNext : 0;
}

bool PluginHandleTable::resize(int32_t handle, int32_t size) {
    if (!holds(handle) || size < 0) return false;
    Slot& slot = slots_[size_t(handle) - 1];
    if (!memResizeLarge(slot.block, size_t(size))) return false;
    slot.sizeOrNext = size;
    return true;
}

MemHandle PluginHandleTable::block(int32_t handle) const {
    return holds(handle) ? slots_[size_t(handle) - 1].block : MemHandle{};
}

}  // namespace loom
