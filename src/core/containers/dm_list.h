#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <memory>

namespace loom {

/// The next record id. They count up from 1 across all lists.
int32_t dmlNewId();
/// What `dmlNewId` will give next, and the way to restore that from a saved state.
int32_t dmlNextId();
void dmlSetNextId(int32_t id);

/// Owns records in stacking order, backmost first. `Record` has an `int32_t id` and may be a base class.
/// Records never move, so a walk may add records and remove any but the one it stands on.
template <typename Record>
class DmList {
    using Records = std::list<std::unique_ptr<Record>>;

public:
    template <typename Position>
    struct Iterator {
        Position position;

        Record& operator*() const { return **position; }
        Iterator& operator++() {
            ++position;
            return *this;
        }
        bool operator==(const Iterator&) const = default;
    };

    template <typename Position>
    struct Range {
        Iterator<Position> from;
        Iterator<Position> to;

        auto begin() const { return from; }
        auto end() const { return to; }
    };

    Iterator<typename Records::const_iterator> begin() const { return {records_.begin()}; }
    Iterator<typename Records::const_iterator> end() const { return {records_.end()}; }
    /// Frontmost first. This walk must not add or remove records.
    Range<typename Records::const_reverse_iterator> reversed() const {
        return {{records_.rbegin()}, {records_.rend()}};
    }

    bool isEmpty() const { return records_.empty(); }
    size_t count() const { return records_.size(); }

    // These give null when there is no such record.

    Record* first() const { return at(records_.begin()); }
    Record* last() const { return isEmpty() ? nullptr : records_.back().get(); }
    Record* findById(int32_t id) const { return at(positionOf(id)); }
    Record* next(const Record& record) const {
        const auto position = positionOf(record.id);
        return position == records_.end() ? nullptr : at(std::next(position));
    }
    Record* prev(const Record& record) const {
        const auto position = positionOf(record.id);
        return position == records_.begin() || position == records_.end() ? nullptr : at(std::prev(position));
    }

    struct Found {
        Record* record = nullptr;
        Record* outermostGroup = nullptr;  ///< Null for a record of this list itself.
    };
    /// Looks into groups too, depth first. `membersOf(record)` gives a group's list, else null.
    template <typename MembersOf>
    Found findDeep(int32_t id, MembersOf membersOf) const {
        for (Record& record : *this) {
            if (record.id == id) return {&record};
            const DmList* members = membersOf(record);
            if (Record* member = members ? members->findDeep(id, membersOf).record : nullptr)
                return {member, &record};
        }
        return {};
    }

    /// Adds the record at the end, under a new id.
    Record& append(std::unique_ptr<Record> record) {
        record->id = dmlNewId();
        return adopt(std::move(record));
    }
    /// Adds it under a new id before the record `beforeId`, or at the end when there is none.
    Record& put(int32_t beforeId, std::unique_ptr<Record> record) {
        record->id = dmlNewId();
        return **records_.insert(positionOf(beforeId), std::move(record));
    }
    /// Adds it at the end under the id it has: for a record from another list or a saved state.
    Record& adopt(std::unique_ptr<Record> record) { return *records_.emplace_back(std::move(record)); }

    /// Takes the record out; null when there is none.
    std::unique_ptr<Record> remove(int32_t id) {
        Records taken;
        if (const auto position = positionOf(id); position != records_.end())
            taken.splice(taken.end(), records_, position);
        return taken.empty() ? nullptr : std::move(taken.front());
    }
    template <typename Predicate>
    void removeIf(Predicate isRemoved) {
        records_.remove_if([&](const auto& record) { return isRemoved(*record); });
    }
    void clear() { records_.clear(); }

private:
    auto positionOf(int32_t id) const {
        return std::find_if(records_.begin(), records_.end(),
                            [id](const auto& record) { return record->id == id; });
    }
    Record* at(typename Records::const_iterator position) const {
        return position == records_.end() ? nullptr : position->get();
    }

    Records records_;
};

}  // namespace loom
