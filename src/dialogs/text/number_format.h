#pragma once

// How numbers in texts are shown. A format joins the bits of `NumberStyle`.

#include <cstdint>
#include <optional>
#include <string>

namespace loom {

/// Runs Number Format. Nothing when the author cancels.
std::optional<uint32_t> chooseNumberFormat(uint32_t format);

/// A number in that format, with a long run of leading zeros shortened.
std::string numberFormatSample(uint32_t format);

}  // namespace loom
