#pragma once

// What a file to be imported is, and what a caller or an icon takes.

#include <cstdint>
#include <string_view>

#include "core/files/file_ref.h"
#include "platform/base/enums.h"
#include "storage/icons/icon_types.h"

namespace loom {

enum class ImportKind : uint16_t {
    Image = 1,
    Sound = 2,
    Movie = 4,
    Text = 8,
    Metafile = 16,
    Ole = 32,
    None = 64,  ///< Cannot be imported.
};
using ImportKinds = Flags<ImportKind>;

inline constexpr ImportKinds kImportStillKinds = ImportKind::Image | ImportKind::Text | ImportKind::Metafile;
inline constexpr ImportKinds kImportAllKinds = kImportStillKinds | ImportKind::Sound | ImportKind::Movie;

/// By the file's whole extension: a picture that the program reads itself, then what the importer modules
/// take ("rtf" and "txt" are text, "wmf" a metafile, others images). `ImportKind::None` when no accepted
/// kind fits.
ImportKind impClassifyFile(ImportKinds accepted, const FileRef& file);

/// What a still importer module brings in for a file of the extension: text, a metafile or an image.
ImportKind impStillModuleKind(std::string_view extension);

/// The icon type made for a kind; `IconType::Free` for none.
IconType impKindIconType(ImportKind kind);

}  // namespace loom
