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
    descriptor.u16(raw(slot_)).zeros(descriptorSize_ - sizeof slot_);
    return error;
}

Error StoredModule::restore(ByteReader& descriptor) {
    clear();
    slot_ = StateSlot(descriptor.u16());
    descriptor.rest();
    const Bytes stored = exSlotGet(slot_).valueOr({});
    ByteReader in(stored);
    read(in);
    return in.ok() && in.atEnd() ? Error::None : kUnusableState;
}

void StoredModule::release() {
    slot_ = StateSlot::None;
    clear();
}

void StoredModule::stop() {
    exSlotDelete(slot_);
    release();
}

}  // namespace loom
