// A saved record: i16 length, i32 trigger kind, i32 holder, i16 tag, u16 flags, 16 bytes for the last value,
// i32 object, and a dependency list whose first word is the icon. A record of kind 1 ends the table.

#include "engine/tracking/tracked_expression.h"

#include <limits>

#include "lang/values/value_record.h"

namespace loom {
namespace {

// The length 2, kind 4, holder 4, tag 2, flags 2, last value 16 and object 4, and then the 12
// bytes of the list's head.
constexpr size_t kHeadSize = 46;
constexpr size_t kMaxTableSize = std::numeric_limits<int16_t>::max();
constexpr TriggerKind kEndOfTable{1};

constexpr uint16_t kDueBit = 2;
// The low four bits are the tracker's own and are masked out both ways. A condition that is due is
// saved as 0x82 and read back as 0x80 with `due` set.
constexpr uint16_t kTrackerBits = 0xF;

size_t savedSize(const TrackedExpression& expression) {
    return kHeadSize + expression.dependencies.entries.size() * DependencyList::kEntrySize;
}

void writeRecord(ByteWriter& out, const TrackedExpression& expression) {
    Bytes list = writeDependencyList(expression.dependencies);
    // The first word of the list's head is given over to the icon; `readRecord` fetches it from
    // there.
    writeAt(list, 0).u32(expression.icon.bits());
    out.u16(savedSize(expression)).i32(raw(expression.kind)).u32(expression.holder.bits());
    out.u16(raw(expression.tag))
        .u16((expression.flags.bits() & ~kTrackerBits) | (expression.due ? kDueBit : 0));
    out.zeros(kValueRecordSize).i32(expression.object).bytes(list);
}

/// `record` is all that follows the length.
TrackedExpression readRecord(ByteView record) {
    ByteReader in(record);
    TrackedExpression expression;
    expression.kind = TriggerKind(in.i32());
    expression.holder = IconId(in.u32());
    expression.tag = PropertyTag(in.u16());
    const uint16_t flags = in.u16();
    expression.flags = Flags<LiveFlag>::fromBits(flags & ~kTrackerBits);
    expression.due = (flags & kDueBit) != 0;
    expression.object = in.skip(kValueRecordSize).i32();
    const ByteView list = in.rest();
    expression.icon = IconId(readAt(list, 0).u32());
    expression.dependencies = readDependencyList(list);
    return expression;
}

// The end mark, kind 1, lies outside this range, so the reader must test for it first.
bool makesSense(const TrackedExpression& expression) {
    return expression.kind >= TriggerKind::Response && expression.kind <= TriggerKind::MediaSync &&
           isExpressionTag(expression.tag);
}

}  // namespace

bool trackedTableHasRoom(const TrackedExpressions& table, const TrackedExpression& another) {
    // The extra head is the closing record. An expression with three entries takes 46 + 30 = 76
    // bytes, so alone it makes a table of 122.
    size_t size = savedSize(another) + kHeadSize;
    for (const auto& expression : table) size += savedSize(*expression);
    return size <= kMaxTableSize;
}

Bytes writeTrackedTable(const TrackedExpressions& table) {
    ByteWriter out;
    for (const auto& expression : table) writeRecord(out, *expression);
    TrackedExpression end;
    end.kind = kEndOfTable;
    writeRecord(out, end);
    return out.take();
}

std::optional<TrackedExpressions> readTrackedTable(ByteView saved) {
    TrackedExpressions table;
    for (ByteReader in(saved);;) {
        const size_t length = in.u16();
        // The length counts itself, hence the two bytes taken off below, and no record is shorter
        // than its head.
        if (length < kHeadSize) return std::nullopt;
        TrackedExpression expression = readRecord(in.bytes(length - sizeof(uint16_t)));
        if (expression.kind == kEndOfTable) return table;
        // Testing for room here as well means that a table that has been read can also be saved
        // again.
        if (!makesSense(expression) || !trackedTableHasRoom(table, expression)) return std::nullopt;
        table.push_back(std::make_shared<TrackedExpression>(std::move(expression)));
    }
}

}  // namespace loom
