/*
 * Writes and checks the four words that open a container: signature, its complement, program
 * version and format level. The check first asks whether this is a kind block at all, then whether
 * it is of the expected kind, and last whether its level fits. Two further functions read and set
 * the place of a container that follows an executable.
 */
#include "storage/container/kind_block.h"

#include "platform/base/enums.h"

namespace loom {
namespace {

constexpr int32_t kCourseLevel = -10;
constexpr int32_t kStateLevel = -8;
constexpr size_t kLevelOffset = 12;
constexpr size_t kExeDataStartOffset = 32;
constexpr std::string_view kExeMark = "MZ";

/// The other platform's state files differ from ours in the first letter of the signature.
bool isForeignStateFile(uint32_t stored, FileSignature expected) {
    // The first letter is the lowest byte, so putting a W there can match only `State`, the one
    // kind that begins with W.
    return ((stored & ~0xFFu) | 'W') == raw(expected);
}

int32_t storedLevel(ByteView block, ByteOrder order) {
    return ByteReader(block, order).seek(kLevelOffset).i32();
}

}  // namespace

int32_t formatLevel(FileSignature signature, FormatGeneration generation) {
    const int32_t current = signature == FileSignature::State ? kStateLevel : kCourseLevel;
    return generation == FormatGeneration::Previous ? current + 1 : current;
}

// With -10 expected, -11 is too new and -9 too old.
Error fileVersionCheck(int32_t storedLevel, int32_t expectedLevel) {
    if (storedLevel == expectedLevel) return Error::None;
    // The generations before levels counted downwards wrote levels of 0 and more.
    if (storedLevel >= 0) return Error::FileTooOld;
    return storedLevel < expectedLevel ? Error::FileTooNew : Error::FileTooOld;
}

Bytes kindBlockWrite(FileSignature signature, FormatGeneration generation) {
    if (signature == FileSignature::Any) return {};
    ByteWriter out;
    out.u32(raw(signature))
        .u32(~raw(signature))
        .u32(programVersion())
        .i32(formatLevel(signature, generation));
    return out.take();
}

Error kindBlockCheck(ByteView block, FileSignature expected, FormatGeneration generation) {
    if (block.size() < kKindBlockSize) return Error::DamagedFile;
    ByteReader in(block);
    const uint32_t signature = in.u32();
    if (in.u32() != ~signature) {
        return asText(block).starts_with("Copyrigh") ? Error::TooOldToConvert : Error::DamagedFile;
    }
    if (expected == FileSignature::Any) return Error::None;

    const bool foreign = signature != raw(expected);
    if (foreign && !isForeignStateFile(signature, expected)) return Error::WrongFileType;

    const int32_t level = formatLevel(expected, generation);
    const Error asStored =
        fileVersionCheck(storedLevel(block, foreign ? ByteOrder::Big : ByteOrder::Little), level);
    // -10 is FFFFFFF6, which in the wrong order is F6FFFFFF, or -150994945, and seems too new; the
    // second reading gives -10 again and passes.
    if (asStored != Error::FileTooNew) return asStored;
    // A level in the other byte order looks like a far newer one.
    return fileVersionCheck(storedLevel(block, foreign ? ByteOrder::Little : ByteOrder::Big), level);
}

uint32_t exeDataStart(ByteView head) {
    return asText(head).starts_with(kExeMark) ? readAt(head, kExeDataStartOffset).u32() : 0;
}

bool exeSetDataStart(Bytes& program) {
    if (program.size() < kExeHeaderSize || !asText(program).starts_with(kExeMark)) return false;
    ByteWriter start;
    // The container has to be appended straight after these bytes, since their count is what is
    // stored as its start.
    start.u32(uint32_t(program.size()));
    std::ranges::copy(start.view(), program.begin() + kExeDataStartOffset);
    return true;
}

}  // namespace loom
