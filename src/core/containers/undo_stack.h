#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace loom {

/// The records that undo one change. The first push after `endGroup` starts the next change and drops the
/// records of the last. What is pushed during a replay therefore undoes the undo.
template <typename Record>
class UndoStack {
public:
    /// Why a record is given up.
    enum class Release { Dropped, Replayed };

    /// `release` sees every record once, newest first, unless the stack is destroyed with it.
    explicit UndoStack(std::function<void(Record&)> replay,
                       std::function<void(Record&, Release)> release = {})
        : replay_(std::move(replay)), release_(std::move(release)) {}

    bool isActive() const { return !records_.empty(); }
    bool isGroupOpen() const { return groupOpen_; }
    /// How many groups have been closed, which tells one change from the next.
    unsigned closedGroups() const { return closedGroups_; }
    /// Oldest first.
    const std::vector<Record>& records() const { return records_; }

    void push(Record record) {
        if (!groupOpen_) discard();
        groupOpen_ = true;
        records_.push_back(std::move(record));
    }

    void endGroup() {
        if (std::exchange(groupOpen_, false)) ++closedGroups_;
    }

    /// Replays the records from the newest to the oldest, then releases them.
    void replay() {
        std::vector<Record> taken = takeRecords();
        for (auto record = taken.rbegin(); record != taken.rend(); ++record) replay_(*record);
        endGroup();
        release(taken, Release::Replayed);
    }

    void discard(Release why = Release::Dropped) {
        std::vector<Record> taken = takeRecords();
        release(taken, why);
    }

private:
    std::vector<Record> takeRecords() {
        endGroup();
        return std::exchange(records_, {});
    }

    void release(std::vector<Record>& records, Release why) {
        if (!release_) return;
        for (auto record = records.rbegin(); record != records.rend(); ++record) release_(*record, why);
    }

    std::function<void(Record&)> replay_;
    std::function<void(Record&, Release)> release_;
    std::vector<Record> records_;
    bool groupOpen_ = false;
    unsigned closedGroups_ = 0;
};

}  // namespace loom
