// How a setting in an icon's header is addressed. The settings are named in selectors.h.
#pragma once

#include <concepts>
#include <cstdint>

namespace loom {

enum class SelectorKind : uint8_t {
    Computed = 0,     ///< Lives outside the extensions, or where the icon's type says.
    AttachBits = 1,   ///< A bit field of one byte of the attach extension.
    TypeBits = 2,     ///< A bit field of one byte of the type extension.
    AttachBytes = 3,  ///< Whole bytes of the attach extension.
    TypeBytes = 4,    ///< Whole bytes of the type extension.
};

/// A setting whose values are of type T. Written in hexadecimal its code reads KKOOSSMM: kind, byte
/// offset, shift, and mask (for whole bytes their count, for a computed attribute its number).
template <class T>
struct IconField {
    using Value = T;

    constexpr explicit IconField(uint32_t selectorCode) : code(selectorCode) {}

    /// Any field can be used as a plain `IconSelector`, for tables of mixed settings.
    template <class U>
    requires std::same_as<T, uint16_t>
    constexpr IconField(IconField<U> typed) : code(typed.code) {}

    constexpr SelectorKind kind() const { return static_cast<SelectorKind>(code >> 24); }
    constexpr unsigned offset() const { return (code >> 16) & 0xFF; }
    constexpr unsigned shift() const { return (code >> 8) & 0xFF; }
    constexpr unsigned mask() const { return code & 0xFF; }
    constexpr unsigned size() const { return code & 0xFF; }

    /// The value of a bit field within its byte.
    constexpr T readFrom(uint8_t byte) const {
        return static_cast<T>(shift() < 8 ? (byte & mask()) >> shift() : 0);
    }

    /// `byte` with the bit field replaced by `value`.
    constexpr uint8_t writtenInto(uint8_t byte, T value) const {
        const unsigned bits = shift() < 8 ? static_cast<unsigned>(value) << shift() : 0;
        return static_cast<uint8_t>((bits & mask()) | (byte & ~mask()));
    }

    constexpr bool operator==(const IconField&) const = default;

    uint32_t code;
};

/// A setting read and written as a plain number.
using IconSelector = IconField<uint16_t>;
using IconFlag = IconField<bool>;

}  // namespace loom
