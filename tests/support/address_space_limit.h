#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

namespace loom {

/// While it lives, the program's address space may grow by at most `room` bytes more, so that a test sees an
/// allocation that should not be made fail, without the machine giving it the memory. Nothing where a
/// sanitiser reserves the address space for itself.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(size_t room) {
#if !defined(__SANITIZE_ADDRESS__)
        std::ifstream statm("/proc/self/statm");
        size_t pages = 0;
        if (!(statm >> pages) || getrlimit(RLIMIT_AS, &former_) != 0) return;
        rlimit limited = former_;
        limited.rlim_cur = rlim_t(pages * size_t(sysconf(_SC_PAGESIZE)) + room);
        set_ = setrlimit(RLIMIT_AS, &limited) == 0;
#else
        static_cast<void>(room);
#endif
    }
    ~AddressSpaceLimit() {
        if (set_) setrlimit(RLIMIT_AS, &former_);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit former_{};
    bool set_ = false;
};

}  // namespace loom
