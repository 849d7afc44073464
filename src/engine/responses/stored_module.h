#pragma once

#include "engine/run/runtime_module.h"
#include "engine/state/state_slots.h"

namespace loom {

/// A runtime module whose whole state is one record of the state file. Its descriptor holds that record's
/// number at `slotOffset`, and zeros.
class StoredModule : public RuntimeModule {
public:
    explicit StoredModule(size_t descriptorSize, size_t slotOffset = 0)
        : descriptorSize_(descriptorSize), slotOffset_(slotOffset) {}

    Error initialise(bool coldStart) override;
    size_t descriptorSize() const override { return descriptorSize_; }
    Error save(ByteWriter& descriptor) override;
    Error restore(ByteReader& descriptor) override;
    void release() override;
    void stop() override;

protected:
    virtual void clear() = 0;
    virtual void write(ByteWriter& out) = 0;
    /// Follows a `clear`. Fails `in` on a value that cannot be right.
    virtual void read(ByteReader& in) = 0;

private:
    size_t descriptorSize_;
    size_t slotOffset_;
    StateSlot slot_ = StateSlot::None;
};

/// Reads a 16-bit count, and calls `readItem` that often or until the reader fails.
template <typename ReadItem>
void readCounted(ByteReader& in, ReadItem readItem) {
    for (int left = in.u16(); left > 0 && in.ok(); --left) readItem();
}

}  // namespace loom
