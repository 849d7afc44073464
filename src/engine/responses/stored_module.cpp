/*
 * Moves a module's state between memory and its record through the derived class: `write` fills
 * the record, and `clear` followed by `read` takes it back. The slot number links the descriptor
 * to the record and is kept from one save to the next until `release` drops it.
 */
#include "engine/responses/stored_module.h"

#include "platform/base/enums.h"

namespace loom {

Error StoredModule::initialise(bool) {
    release();
    return Error::None;
}

Error StoredModule::save(ByteWriter& descriptor) {
    ByteWriter out;
    write(out);
    const Error error = exSlotStore(slot_, out.take());
    // Written after the store, so it takes the slot as the store left it. With a size of 8 and an
    // offset of 2 this gives two zeros, the two bytes of the number and four zeros.
    descriptor.zeros(slotOffset_).u16(raw(slot_)).zeros(descriptorSize_ - slotOffset_ - sizeof slot_);
    return error;
}

Error StoredModule::restore(ByteReader& descriptor) {
    clear();
    const ByteView fields = descriptor.bytes(descriptorSize_);
    slot_ = StateSlot(readAt(fields, slotOffset_).u16());
    // Earlier state files had the number first.
    if (slot_ == StateSlot::None) slot_ = StateSlot(readAt(fields, 0).u16());
    // A record that is not there reads as an empty one, so it is up to `read` to fail on it.
    const Bytes stored = exSlotGet(slot_).valueOr({});
    ByteReader in(stored);
    read(in);
    // Bytes left over are an error as well: they mean that the record and `read` disagree about
    // the layout.
    return in.ok() && in.atEnd() ? Error::None : kUnusableState;
}

void StoredModule::release() {
    slot_ = StateSlot::None;
    clear();
}

void StoredModule::stop() {
    // Must come before `release`, which forgets the number.
    exSlotDelete(slot_);
    release();
}

}  // namespace loom
