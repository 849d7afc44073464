#pragma once

// What a file to be imported is, and what a caller or an icon takes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "components/services/viewer_component.h"
#include "core/files/file_ref.h"
#include "media/import/importer_modules.h"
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

/// Who reads a file that is imported.
enum class ImportReader : uint8_t {
    None,
    Picture,      ///< The program decodes the image itself.
    Sprite,       ///< A plug-in's sprite type keeps the file as its media.
    Sound,        ///< The program reads the sound.
    StillModule,  ///< A still importer module brings in a text, a metafile or an image.
    MovieModule,  ///< A movie importer module brings in the frames.
    MovieDriver,  ///< A movie driver plays the file where it lies.
};

/// What a file to be imported is and who reads it, decided once as its import starts and handed to that
/// reader, which does not ask again.
struct ImportSource {
    FileRef file;
    std::string extension;  ///< The file's whole extension, without its dot.
    ImportKind kind = ImportKind::None;
    ImportReader reader = ImportReader::None;
    /// The sprite type's media format, the sound's format, the module type's description or the driver
    /// kind's name; empty for the program's pictures.
    std::string readerName;
    std::optional<ImporterModule> module;  ///< The module reader, loaded for this import.
    std::optional<size_t> driverKind;      ///< The driver reader's kind, its place in `xmoKinds()`.

    /// Whether a picture of the file can show it from where it lies: not what only a module reads.
    bool linkable() const { return reader == ImportReader::Picture || reader == ImportReader::Sprite; }
};

/// By the file's whole extension: a reader of the viewer service that shows images through a plug-in's
/// sprite type or a picture that the program reads itself, a
/// sound, then what the still importer modules take ("rtf" and "txt" are text, "wmf" a metafile, others
/// images), then movies, whose importer modules go before the drivers. `ImportKind::None` when no accepted
/// kind fits.
ImportSource impIdentifyFile(ImportKinds accepted, const FileRef& file);
/// Only the kind of that.
ImportKind impClassifyFile(ImportKinds accepted, const FileRef& file);

/// What a still importer module brings in for a file of the extension: text, a metafile or an image.
ImportKind impStillModuleKind(std::string_view extension);

/// The icon type made for a kind; `IconType::Free` for none.
IconType impKindIconType(ImportKind kind);

/// The kinds that a file is classified among for an icon of the type: pictures, texts and metafiles for
/// Display and Interaction icons, movies for Movie icons, sounds for Sound icons, nothing for the others.
ImportKinds impIconKinds(IconType type);

}  // namespace loom
