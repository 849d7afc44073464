// An icon that the author drops on the palette becomes the model for new icons of its type.
#pragma once

#include "core/files/file_ref.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "storage/icons/icon_types.h"

namespace loom {

/// In the user's folder: where models are saved unless the author chooses otherwise.
FileRef knowledgeObjectsFolder();

/// In the user's folder, whether or not it exists.
FileRef iconPaletteTemplatePath(IconType type);
/// Writes the selected icons as the template of a type. A failure is reported and keeps the old one.
void iconPaletteSaveTemplate(IconType type);
/// "Reset Icon Palette".
void iconDefaultsReset();

/// Inserts a new icon at a point of a map window. A template is pasted by the operation `PasteModel`, whose
/// `data` is its `FileRef`.
void iconPaletteDropOnMap(Window window, IconType type, Point point, bool useTemplate);

}  // namespace loom
