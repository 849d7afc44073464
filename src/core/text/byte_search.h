#pragma once

#include <cstddef>
#include <string_view>

namespace loom {

/// The offset of the first place from `from` on where the bytes of `wanted` stand, or
/// `std::string_view::npos`. It knows nothing of two-byte characters.
size_t findBytes(std::string_view text, std::string_view wanted, size_t from = 0);

}  // namespace loom
