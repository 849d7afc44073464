/*
 * Stores the byte blocks and tag lists of the runtime modules as records of kStateFile, a slot
 * being the record's number. The group functions turn a map of items into one tag list and back,
 * and leave the record itself to the slot functions, which pass record failures through reported
 * for the alert.
 */
#include "engine/state/state_slots.h"

#include <algorithm>

#include "core/containers/tag_list.h"
#include "core/error_text.h"
#include "engine/run/run_alerts.h"
#include "engine/state/state_file.h"
#include "storage/records/records.h"

namespace loom {
namespace {

RecordId recordOf(StateSlot slot) { return RecordId(kStateFile, raw(slot)); }

Error reported(Error error) {
    if (failed(error) && exStateFileExists()) exRunAlert(Alert::SystemProblem, fileErrorText(error));
    return error;
}

/// Data that is too long for one item goes on in further items of the same tag.
void writeItems(ByteWriter& out, uint16_t tag, ByteView data) {
    while (!data.empty()) {
        const ByteView part = data.first(std::min(data.size(), TagList::kMaxItemLength));
        // The length is that of the data without its padding: 5 bytes take 2 + 2 + 5 + 1 = 10.
        // Empty data writes no item, so its number is missing when the group is read back.
        out.u16(tag).u16(part.size()).bytes(part).padTo(2);
        data = data.subspan(part.size());
    }
}

}  // namespace

StateSlot exSlotNew() {
    const Result<RecordId> record = rmNewRecord(kStateFile, RecordType::EngineState);
    return failed(reported(record.error())) ? StateSlot::None : StateSlot(record->number());
}

Result<Bytes> exSlotGet(StateSlot slot) {
    if (!rmRecordExists(recordOf(slot))) return Error::MissingRecord;
    Result<Bytes> content = rmCopyRecord(recordOf(slot));
    (void)reported(content.error());
    return content;
}

Error exSlotPut(StateSlot slot, Bytes content) {
    if (slot == StateSlot::None) return Error::TooManyRecords;
    return reported(rmPutRecord(recordOf(slot), RecordType::EngineState, std::move(content)));
}

Error exSlotStore(StateSlot& slot, Bytes content) {
    if (slot == StateSlot::None) slot = exSlotNew();
    // If no record could be had, the slot is still None and exSlotPut answers TooManyRecords.
    return exSlotPut(slot, std::move(content));
}

void exSlotDelete(StateSlot& slot) {
    // A damaged descriptor may name any record, but must not cost the run that of the descriptors.
    if (slot != StateSlot::Descriptors) rmDeleteRecord(recordOf(slot));
    slot = StateSlot::None;
}

Result<StateGroup> exGroupGet(StateSlot slot) {
    const Result<Bytes> content = exSlotGet(slot);
    if (!content) return content.error();
    const TagListView items(*content);
    if (!items.isWellFormed()) return Error::DamagedFile;

    StateGroup group;
    for (const TagItem& item : items) {
        // The first item of a tag starts an empty entry, and later ones are joined on in order,
        // which undoes the split made by writeItems.
        Bytes& data = group[item.tag];
        data.insert(data.end(), item.data.begin(), item.data.end());
    }
    return group;
}

Error exGroupStore(StateSlot& slot, const StateGroup& group) {
    ByteWriter out;
    for (const auto& [tag, data] : group) {
        // The 0 written last ends the list, so an item of that number would cut off those after
        // it.
        if (tag != 0) writeItems(out, tag, data);
    }
    return exSlotStore(slot, out.u16(0).take());
}

}  // namespace loom
