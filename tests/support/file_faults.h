#pragma once

#include <optional>

#include "platform/system/file_faults.h"

namespace loom {

/// Counts the changes made to the disk while it lives, and can make one of them go wrong. To try a save
/// at every point, run it once to learn `count`, then once for each n from 1 to that.
class FileFaults {
public:
    /// With `only`, changes of other kinds are not counted.
    explicit FileFaults(std::optional<FileChange> only = std::nullopt)
        : only_(only), previous_(setFileFaultSource([this](FileChange change) { return next(change); })) {}
    FileFaults(const FileFaults&) = delete;
    FileFaults& operator=(const FileFaults&) = delete;
    ~FileFaults() { setFileFaultSource(previous_); }

    /// The n-th change from now fails; those after it work.
    void failAt(int n, Error error = Error::DiskFull) {
        faultAt_ = count_ + n;
        fault_ = {error};
        stops_ = false;
    }

    /// As if the process died at the n-th change from now: neither it nor any later one reaches the
    /// disk, except for the first half of a `torn` write.
    void stopAt(int n, bool torn = false) {
        faultAt_ = count_ + n;
        fault_ = {Error::WriteFault, torn};
        stops_ = true;
    }

    int count() const { return count_; }
    bool struck() const { return faultAt_ != 0 && count_ >= faultAt_; }

private:
    FileFault next(FileChange change) {
        if (stops_ && struck()) return {fault_.error};
        if (only_ && change != *only_) return {};
        return ++count_ == faultAt_ ? fault_ : FileFault{};
    }

    std::optional<FileChange> only_;
    FileFaultSource previous_;
    int count_ = 0;
    int faultAt_ = 0;
    FileFault fault_;
    bool stops_ = false;
};

}  // namespace loom
