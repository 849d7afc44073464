#pragma once

#include <span>

#include "core/ids.h"
#include "engine/run/runtime_module.h"

namespace loom {

/// Keeps the media of the loaded sprite assets with a saved run.
RuntimeModule& exModSprites();

/// At a run's end: the changed media and properties of every loaded sprite asset are stored in their icons,
/// and every asset stored is released. One whose change cannot be stored stays, for the file's next save.
void exSpritesReleaseAll();

/// The loaded assets of icons being removed are released.
void exSpritesDrop(std::span<const IconId> icons);

}  // namespace loom
