#pragma once

// The numbering that makes a title or a link name new.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace loom {

/// `text` with its final digits replaced by a number above all that follow the same beginning in `taken`,
/// whatever their case. The number is at least 2, or `lowestBare` when nothing stands before it. The
/// beginning is shortened until the result fits.
std::string nameMakeUnique(std::string_view text, std::span<const std::string> taken, size_t maxLength,
                           uint64_t lowestBare);

}  // namespace loom
