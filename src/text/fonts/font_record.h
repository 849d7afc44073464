#pragma once

// The stored form of a `FontSpec`. It holds no face name: whatever holds the record says which face.

#include <optional>

#include "text/fonts/font_spec.h"

namespace loom {

/// Of the version that is written.
inline constexpr size_t kFontRecordSize = 62;

constexpr bool fontRecordVersionValid(int version) { return version >= 1 && version <= 3; }
constexpr size_t fontRecordSize(int version) { return version == 1 || version == 2 ? 60 : kFontRecordSize; }

void fontRecordWrite(const FontSpec& spec, ByteWriter& out);

/// The record as it stands, without a face. Nothing when it is cut short or of an unknown version.
std::optional<FontSpec> fontRecordRead(ByteReader& in);

/// What was read, for that face and measured on this display.
FontSpec fontSpecFromRecord(FontSpec record, FontNameId name);

/// Converts the record at the swapper's position and passes over it.
void fontRecordSwap(Swapper& data);

}  // namespace loom
