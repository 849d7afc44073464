// KovMemoryStream: a stream over one movable block that the caller hands over or takes back, or over the data
// of a record, read only.
#include <algorithm>
#include <cstring>
#include <vector>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "components/values/kov_values.h"
#include "platform/system/shared_library.h"
#include "storage/records/records.h"

namespace loom {
namespace {

constexpr int32_t kLastSeekMode = 2;
constexpr uint32_t kSmallestTakenBlock = 8;

struct MemoryStreamFields {
    bool ready = false;
    bool fromRecord = false;
    bool deleteRecord = false;
    bool open = false;
    bool growable = false;
    int32_t access = KOV_STREAM_READ;
    int32_t mode = KOV_STREAM_READ;
    int32_t seekMode = KOV_SEEK_SEQUENTIAL;
    uint32_t position = 0;
    uint32_t length = 0;
    uint32_t capacity = 0;
    uint32_t growBy = 0;
    MemHandle block;
    RecordLock record;

    MemoryStreamFields() = default;
    MemoryStreamFields(MemoryStreamFields&&) = default;
    MemoryStreamFields& operator=(MemoryStreamFields&& other) noexcept {
        letGo();
        ready = other.ready, fromRecord = other.fromRecord, deleteRecord = other.deleteRecord;
        open = other.open, growable = other.growable, access = other.access, mode = other.mode;
        seekMode = other.seekMode, position = other.position, length = other.length;
        capacity = other.capacity, growBy = other.growBy;
        block = std::exchange(other.block, {});
        record = std::move(other.record);
        other.ready = other.fromRecord = other.deleteRecord = false;
        return *this;
    }
    ~MemoryStreamFields() { letGo(); }

    /// Frees an owned block; lets a record go, or deletes it when asked to. A record that went meanwhile is
    /// not looked for again: its number may belong to another by now.
    void letGo() noexcept {
        if (ready && !fromRecord) memFree(block);
        if (ready && fromRecord) {
            const RecordId id = record.id();
            const bool gone = record.outlived();
            record.release();
            if (deleteRecord && !gone) rmDeleteRecord(id);
        }
        ready = fromRecord = deleteRecord = false;
        block = {};
    }
};

MemoryStreamFields& fieldsOf(const void* self) { return hostFields<MemoryStreamFields>(self); }

/// The bytes that the block holds. They are fewer than the stream counts on only when the block went from
/// under it: a block handed to two streams is freed by the first to go.
ByteSpan bytesOf(const MemoryStreamFields& fields) {
    return fields.fromRecord ? ByteSpan(fields.record.bytes()) : memData(fields.block);
}

KovResult open(KovStream* self, int32_t mode, int32_t seekMode) {
    MemoryStreamFields& stream = fieldsOf(self);
    if (stream.open) return KOV_E_STREAM_OPEN;
    if (!stream.ready) return KOV_E_WRONG_STATE;
    if ((mode == KOV_STREAM_READ && stream.access == KOV_STREAM_WRITE) ||
        (mode == KOV_STREAM_READ_WRITE && stream.access != KOV_STREAM_READ_WRITE) ||
        (mode == KOV_STREAM_WRITE && stream.access == KOV_STREAM_READ))
        return KOV_E_STREAM_NOT_ALLOWED;
    if (mode < KOV_STREAM_READ || mode > KOV_STREAM_WRITE) return KOV_E_STREAM_BAD_MODE;
    stream.mode = mode;
    if (seekMode < KOV_SEEK_SEQUENTIAL || seekMode > kLastSeekMode) return KOV_E_STREAM_BAD_MODE;
    stream.seekMode = seekMode;
    stream.position = 0;
    stream.open = true;
    return KOV_OK;
}

KovResult close(KovStream* self) {
    MemoryStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    stream.open = false;
    return KOV_OK;
}

KovResult peek(KovStream* self, void* buffer, uint32_t count, uint32_t* done) {
    MemoryStreamFields& stream = fieldsOf(self);
    // Out words are the plug-in's, written without trusting their addresses.
    if (!writeModuleOut(done, uint32_t(0))) return KOV_E_BAD_ARGUMENT;
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (stream.mode == KOV_STREAM_WRITE) return KOV_E_STREAM_NOT_ALLOWED;
    const ByteSpan data = bytesOf(stream);
    const uint32_t held = uint32_t(std::min<size_t>(stream.length, data.size()));
    const uint32_t available = stream.position < held ? held - stream.position : 0;
    const uint32_t taken = std::min(count, available);
    // A buffer that cannot take the bytes reads none.
    if (taken && buffer && !writeModuleBytes(buffer, data.data() + stream.position, taken))
        return KOV_E_BAD_ARGUMENT;
    if (done) *done = taken;
    return taken < count ? KOV_E_STREAM_END : KOV_OK;
}

KovResult read(KovStream* self, void* buffer, uint32_t count, uint32_t* done) {
    if (!writeModuleOut(done, uint32_t(0))) return KOV_E_BAD_ARGUMENT;
    uint32_t taken = 0;
    const KovResult result = peek(self, buffer, count, &taken);
    fieldsOf(self).position += taken;
    if (done) *done = taken;
    return result;
}

KovResult write(KovStream* self, const void* buffer, uint32_t count, uint32_t* done) {
    MemoryStreamFields& stream = fieldsOf(self);
    // Out words are the plug-in's, written without trusting their addresses.
    if (!writeModuleOut(done, uint32_t(0))) return KOV_E_BAD_ARGUMENT;
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (stream.mode == KOV_STREAM_READ) return KOV_E_STREAM_NOT_ALLOWED;
    uint64_t end = std::min<uint64_t>(uint64_t(stream.position) + count, UINT32_MAX);
    // Bytes that cannot be read as far as the count are refused before the block grows for them.
    if (buffer && !moduleBytesReadable(buffer, size_t(end - stream.position))) return KOV_E_BAD_ARGUMENT;
    KovResult result = KOV_OK;
    if (end > stream.capacity) {
        const uint64_t grown = end + stream.growBy;
        if (!stream.growable || grown > UINT32_MAX)
            result = KOV_E_STREAM_NO_ROOM;
        else if (!kovShield(false, [&] { return memResizeLarge(stream.block, size_t(grown)); }))
            result = KOV_E_OUT_OF_MEMORY;
        else
            stream.capacity = uint32_t(grown);
        if (result != KOV_OK) end = stream.capacity;
    }
    const ByteSpan data = bytesOf(stream);
    if (end > data.size()) {
        end = data.size();
        if (result == KOV_OK) result = KOV_E_STREAM_NO_ROOM;
    }
    const uint32_t written = end > stream.position ? uint32_t(end - stream.position) : 0;
    // Bytes that cannot be read are not written, and the stream stays as it was: over the data it holds they
    // are read aside first, so that a buffer that cannot be read as far as its count changes none of them.
    if (written && buffer) {
        uint8_t* at = data.data() + stream.position;
        const bool overData = stream.position < stream.length;
        const bool copied = kovShield(false, [&] {
            if (!overData) return readModuleBytes(buffer, at, written);
            std::vector<uint8_t> aside(written);
            if (!readModuleBytes(buffer, aside.data(), written)) return false;
            std::memcpy(at, aside.data(), written);
            return true;
        });
        if (!copied) return KOV_E_BAD_ARGUMENT;
    }
    stream.position += written;
    stream.length = std::max(stream.length, uint32_t(end));
    if (done) *done = written;
    return result;
}

KovResult tell(KovStream* self, uint32_t* position) {
    const MemoryStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    return writeModuleOut(position, stream.position) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult seek(KovStream* self, uint32_t position) {
    MemoryStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    if (stream.seekMode == KOV_SEEK_SEQUENTIAL) return KOV_E_STREAM_SEEK;
    stream.position = position;
    return KOV_OK;
}

KovResult length(KovStream* self, uint32_t* length) {
    const MemoryStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    return writeModuleOut(length, stream.length) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult flush(KovStream* self) { return fieldsOf(self).open ? KOV_OK : KOV_E_STREAM_NOT_OPEN; }

KovResult mode(KovStream* self, int32_t* mode, int32_t* seekMode) {
    const MemoryStreamFields& stream = fieldsOf(self);
    if (!stream.open) return KOV_E_STREAM_NOT_OPEN;
    return writeModuleOut(mode, stream.mode) && writeModuleOut(seekMode, stream.seekMode)
               ? KOV_OK
               : KOV_E_BAD_ARGUMENT;
}

constexpr KovStreamVtbl kStreamMethods = {
    KOV_HOST_UNKNOWN(KovStream), open, close, read, peek, write, tell, seek, length, flush, mode};

// KovStream2 repeats the stream's slots; its others are not offered.
template <auto Slot, typename... Args>
KovResult repeat(KovStream2* self, Args... args) {
    return Slot(reinterpret_cast<KovStream*>(self), args...);
}

KovResult closeWith(KovStream2* self, intptr_t) { return close(reinterpret_cast<KovStream*>(self)); }
KovResult unsupported(KovStream2*) { return KOV_E_NO_ENTRY_POINT; }

constexpr KovStream2Vtbl kStream2Methods = {
    KOV_HOST_UNKNOWN(KovStream2),
    repeat<open, int32_t, int32_t>,
    repeat<close>,
    repeat<read, void*, uint32_t, uint32_t*>,
    repeat<peek, void*, uint32_t, uint32_t*>,
    repeat<write, const void*, uint32_t, uint32_t*>,
    repeat<tell, uint32_t*>,
    repeat<seek, uint32_t>,
    repeat<length, uint32_t*>,
    repeat<flush>,
    repeat<mode, int32_t*, int32_t*>,
    unsupported,
    unsupported,
    unsupported,
    closeWith,
    unsupported,
    unsupported,
    unsupported,
    unsupported,
};

KovResult setBlock(KovMemoryStreamSetup* self, uint32_t fixedCapacity, int32_t access, KovMemHandle given,
                   uint32_t dataLength, uint32_t growBy) {
    MemoryStreamFields& stream = fieldsOf(self);
    if (stream.ready) return KOV_E_STREAM_OPEN;
    if (access < KOV_STREAM_READ || access > KOV_STREAM_WRITE) return KOV_E_BAD_ARGUMENT;
    // The text of a value stays the value's, also of one that the program lent the plug-in: the stream
    // would free it when it goes.
    if (kovBlockIsValueText(MemHandle(given))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const bool growable = fixedCapacity == 0;
        uint32_t capacity = growable ? (dataLength ? dataLength : growBy) : fixedCapacity;
        MemHandle block(given);
        if (!block) {
            block = memAlloc(capacity);
            if (!block) return KOV_E_OUT_OF_MEMORY;
        } else if (memSize(block) < capacity) {
            if (!memResizeLarge(block, capacity)) return KOV_E_OUT_OF_MEMORY;
        } else {
            // The data that a caller says its block holds never reach past the block.
            capacity = std::max(capacity, std::min(dataLength, uint32_t(memSize(block))));
        }
        stream = {};
        stream.ready = true;
        stream.growable = growable;
        stream.access = access;
        stream.length = std::min(dataLength, uint32_t(memSize(block)));
        stream.capacity = std::max(capacity, stream.length);
        stream.growBy = growBy;
        stream.block = block;
        return KOV_OK;
    });
}

KovResult takeBlock(KovMemoryStreamSetup* self, KovMemHandle* block, uint32_t* length) {
    MemoryStreamFields& stream = fieldsOf(self);
    // Nothing is handed over where it could not be written.
    if (!writeModuleOut(block, KovMemHandle(0)) || !writeModuleOut(length, uint32_t(0)))
        return KOV_E_BAD_ARGUMENT;
    if (!stream.ready || stream.fromRecord) return KOV_E_STREAM_NOT_OPEN;
    if (stream.growable) (void)memResizeLarge(stream.block, std::max(stream.length, kSmallestTakenBlock));
    if (block) *block = stream.block.bits();
    if (length) *length = stream.length;
    const bool kept = block != nullptr;
    const MemHandle taken = stream.block;
    stream.ready = false;  // The block is the caller's now.
    stream = {};
    if (!kept) memFree(taken);
    return KOV_OK;
}

KovResult loadFailure(Error error) {
    if (error == Error::MissingRecord) return KOV_E_RECORD_NOT_LOADED;
    return error == Error::OutOfMemory ? KOV_E_OUT_OF_MEMORY : KOV_E_RECORD_FAILED;
}

KovResult attachRecord(KovMemoryStreamSetup* self, const KovRecordRef* reference) {
    MemoryStreamFields& stream = fieldsOf(self);
    // The reference is the plug-in's, read without trusting its address.
    KovRecordRef given{};
    if (!reference || !readModuleBytes(reference, &given, sizeof given)) return KOV_E_BAD_ARGUMENT;
    if (stream.ready) return KOV_E_STREAM_OPEN;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        Result<RecordLock> lock = rmGetRecord(RecordId(uint32_t(given.record)));
        if (!lock) return loadFailure(lock.error());
        // A reference of another type is not to that record: a stream asked to delete it must not find it.
        if (int32_t(lock->type()) != given.type) return KOV_E_RECORD_FAILED;
        const size_t size = lock->bytes().size();
        if (size > UINT32_MAX) return KOV_E_OUT_OF_MEMORY;
        stream = {};
        stream.ready = stream.fromRecord = true;
        stream.access = KOV_STREAM_READ;
        stream.length = stream.capacity = uint32_t(size);
        stream.record = std::move(*lock);
        return KOV_OK;
    });
}

KovResult lock(KovMemoryStreamSetup* self, void** data) {
    void* const at = fieldsOf(self).ready ? static_cast<void*>(bytesOf(fieldsOf(self)).data()) : nullptr;
    return writeModuleOut(data, at) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult unlock(KovMemoryStreamSetup*) { return KOV_OK; }
KovResult deleteRecordAtRelease(KovMemoryStreamSetup* self) {
    fieldsOf(self).deleteRecord = true;
    return KOV_OK;
}

constexpr KovMemoryStreamSetupVtbl kSetupMethods = {KOV_HOST_UNKNOWN(KovMemoryStreamSetup),
                                                    setBlock,
                                                    takeBlock,
                                                    attachRecord,
                                                    lock,
                                                    unlock,
                                                    deleteRecordAtRelease};

constexpr HostInterface kMemoryStreamInterfaces[] = {
    {&IID_KovStream, makeHostInterface<kStreamMethods>},
    {&IID_KovStream2, makeHostInterface<kStream2Methods>},
    {&IID_KovMemoryStreamSetup, makeHostInterface<kSetupMethods>},
};

}  // namespace

const HostClass& memoryStreamClass() {
    static const HostClass hostClass =
        hostClassOf<MemoryStreamFields>(&CLSID_KovMemoryStream, kMemoryStreamInterfaces);
    return hostClass;
}

}  // namespace loom
