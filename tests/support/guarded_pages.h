#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace loom {

/// Pages of memory of given access, one after the other, as a module's damaged addresses can lead to: code
/// that reads or writes what a module handed over must stop at the edge of what it may touch. The pages are
/// made readable and writable, filled by the test, and then given their access with `protect`.
class GuardedPages {
public:
    explicit GuardedPages(size_t count) : count_(count) {
        void* memory =
            mmap(nullptr, count * size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        start_ = memory == MAP_FAILED ? nullptr : static_cast<char*>(memory);
    }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;
    ~GuardedPages() {
        if (start_) munmap(start_, count_ * size());
    }

    static size_t size() { return size_t(sysconf(_SC_PAGESIZE)); }

    /// Whether the pages could be had at all; a test asserts this first.
    bool made() const { return start_ != nullptr; }
    /// The start of page `n`.
    char* page(size_t n) const { return start_ + n * size(); }
    /// The last `bytes` bytes of page `n`, which end where page n + 1 begins.
    char* endOf(size_t n, size_t bytes) const { return page(n + 1) - bytes; }
    template <typename T>
    T* pageAs(size_t n) const {
        return reinterpret_cast<T*>(page(n));
    }

    /// Gives page `n` on (to `pages` of them) the access `protection` (PROT_NONE, PROT_READ, ...).
    bool protect(size_t n, int protection, size_t pages = 1) const {
        return mprotect(page(n), pages * size(), protection) == 0;
    }

private:
    size_t count_;
    char* start_ = nullptr;
};

}  // namespace loom
