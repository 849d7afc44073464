#pragma once

// The identifiers by which every level names icons, records and variables.

#include <compare>
#include <cstdint>
#include <functional>

namespace loom {

/// The slot (1 to 25) of an open container file; 0 is no file.
enum class FileIndex : uint16_t { None = 0 };

/// A thing's number within its file together with that file's slot, in 32 bits. The default id names
/// nothing.
template <typename Tag>
class FileScopedId {
public:
    constexpr FileScopedId() = default;
    constexpr FileScopedId(FileIndex file, uint16_t number) : bits_(uint32_t(file) << 16 | number) {}
    constexpr explicit FileScopedId(uint32_t bits) : bits_(bits) {}

    constexpr FileIndex file() const { return FileIndex(bits_ >> 16); }
    constexpr uint16_t number() const { return uint16_t(bits_); }
    /// The form that scripts see: slot << 16 | number.
    constexpr uint32_t bits() const { return bits_; }

    /// The id of another number in the same file; the null id for number 0.
    constexpr FileScopedId withNumber(uint16_t number) const {
        return number ? FileScopedId(file(), number) : FileScopedId();
    }

    /// False for number 0, whatever the slot.
    constexpr explicit operator bool() const { return number() != 0; }
    friend constexpr auto operator<=>(FileScopedId, FileScopedId) = default;

private:
    uint32_t bits_ = 0;
};

using IconId = FileScopedId<struct IconTag>;
using RecordId = FileScopedId<struct RecordTag>;
using ButtonId = FileScopedId<struct ButtonTag>;

/// 1 to 8192 are a file's user variables, 8193 to 12288 the system variables, and 12289 to 16383 those
/// that the engine creates while a piece runs.
enum class VariableId : uint16_t { None = 0 };

}  // namespace loom

template <typename Tag>
struct std::hash<loom::FileScopedId<Tag>> {
    size_t operator()(loom::FileScopedId<Tag> id) const noexcept { return id.bits(); }
};
