/*
 * Turns enumerators into numbers and combines them into typed sets. The operators work on the
 * underlying bits and return through `fromBits`, so sets of different enumerations do not mix.
 */
#pragma once

#include <type_traits>

namespace loom {

/// The number behind an enumerator.
template <typename E>
requires std::is_enum_v<E>
constexpr std::underlying_type_t<E> raw(E value) { return static_cast<std::underlying_type_t<E>>(value); }

/// A set of the enumerators of E, each of which is a bit mask.
template <typename E>
class Flags {
public:
    using Bits = std::underlying_type_t<E>;

    constexpr Flags() = default;
    // Implicit on purpose of use: a single enumerator can be passed wherever a set is expected, as
    // in `flags.has(flag)`.
    constexpr Flags(E flag) : bits_(raw(flag)) {}

    static constexpr Flags fromBits(Bits bits) { return Flags(static_cast<E>(bits)); }
    constexpr Bits bits() const { return bits_; }

    constexpr bool empty() const { return bits_ == 0; }
    // Needs every bit asked for: 0b101 has 0b100 but not 0b110, while `hasAny` accepts both. For
    // an empty argument `has` is true and `hasAny` false.
    constexpr bool has(Flags all) const { return (bits_ & all.bits_) == all.bits_; }
    constexpr bool hasAny(Flags some) const { return (bits_ & some.bits_) != 0; }
    constexpr Flags without(Flags flags) const { return fromBits(bits_ & ~flags.bits_); }

    constexpr void set(Flags flags, bool on = true) { *this = on ? *this | flags : without(flags); }
    constexpr void clear(Flags flags) { set(flags, false); }
    constexpr Flags& operator|=(Flags flags) { return *this = *this | flags; }

    friend constexpr Flags operator|(Flags a, Flags b) { return fromBits(a.bits_ | b.bits_); }
    friend constexpr Flags operator&(Flags a, Flags b) { return fromBits(a.bits_ & b.bits_); }
    friend constexpr bool operator==(Flags a, Flags b) = default;

private:
    Bits bits_ = 0;
};

/// Joins two flags of one enumeration: `Style::Bold | Style::Italic`.
template <typename E>
requires(std::is_enum_v<E> && !std::is_convertible_v<E, int>) constexpr Flags<E> operator|(E a, E b) {
    // Enumerations that convert to int are excluded, so their `|` keeps its built-in integer
    // meaning.
    return Flags<E>(a) | Flags<E>(b);
}

}  // namespace loom
