#pragma once

#include <compare>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace loom {

/// Names an entry of a `HandleTable` in 32 bits. `Tag` only keeps handles of different things apart.
/// The default handle names nothing; a live one is a positive number.
template <typename Tag>
class Handle {
public:
    constexpr Handle() = default;
    constexpr explicit Handle(uint32_t bits) : bits_(bits) {}

    constexpr uint32_t bits() const { return bits_; }
    constexpr explicit operator bool() const { return bits_ != 0; }
    friend constexpr auto operator<=>(Handle, Handle) = default;

private:
    uint32_t bits_ = 0;
};

/// Owns objects and hands out handles of type H for them. A handle holds its slot's generation, so one
/// that outlives its object finds nothing. Objects never move while they are in the table.
template <typename H, typename T>
class HandleTable {
public:
    /// The null handle when the table is full.
    template <typename... Args>
    H emplace(Args&&... args) {
        const uint32_t index = takeFreeIndex();
        if (index == kNoIndex) return H();
        Slot& slot = slots_[index];
        slot.object.emplace(std::forward<Args>(args)...);
        ++count_;
        return handleOf(index);
    }

    /// Null for the null handle and for a stale one.
    T* find(H handle) {
        const uint32_t index = handle.bits() & kIndexMask;
        if (index >= slots_.size()) return nullptr;
        Slot& slot = slots_[index];
        return slot.object && slot.generation == handle.bits() >> kIndexBits ? &*slot.object : nullptr;
    }

    /// False when the handle names nothing.
    bool erase(H handle) {
        if (!find(handle)) return false;
        const uint32_t index = handle.bits() & kIndexMask;
        Slot& slot = slots_[index];
        slot.generation = slot.generation % kLastGeneration + 1;
        slot.object.reset();
        slot.nextFree = std::exchange(firstFree_, index);
        --count_;
        return true;
    }

    /// Calls `visit(handle, object)` for every entry; it may add and erase entries.
    template <typename Visit>
    void forEach(Visit visit) {
        for (uint32_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].object) visit(handleOf(index), *slots_[index].object);
        }
    }

    void clear() {
        forEach([this](H handle, T&) { erase(handle); });
    }

    size_t size() const { return count_; }

private:
    static constexpr int kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
    static constexpr uint32_t kNoIndex = kIndexMask;
    static constexpr uint32_t kLastGeneration = (1u << (31 - kIndexBits)) - 1;

    struct Slot {
        std::optional<T> object;
        uint32_t generation = 1;
        uint32_t nextFree = kNoIndex;
    };

    H handleOf(uint32_t index) const { return H(slots_[index].generation << kIndexBits | index); }

    uint32_t takeFreeIndex() {
        if (firstFree_ != kNoIndex) return std::exchange(firstFree_, slots_[firstFree_].nextFree);
        if (slots_.size() == kNoIndex) return kNoIndex;
        slots_.emplace_back();
        return slots_.size() - 1;
    }

    std::deque<Slot> slots_;
    uint32_t firstFree_ = kNoIndex;
    size_t count_ = 0;
};

}  // namespace loom

template <typename Tag>
struct std::hash<loom::Handle<Tag>> {
    size_t operator()(loom::Handle<Tag> handle) const noexcept { return handle.bits(); }
};
