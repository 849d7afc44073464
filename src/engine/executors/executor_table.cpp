/*
 * Chooses the executor that runs an icon, going by the icon's type alone. executorOf looks the
 * type up and hands it to executorFor, which answers a reference and not a new object, so an
 * executor is not made for each icon and callers have nothing to free.
 */
#include "engine/executors/executors.h"
#include "engine/navigation/navigate.h"
#include "engine/responses/interaction.h"
#include "engine/sound/sound_playback.h"
#include "storage/icons/icon_tree.h"

namespace loom {

IconExecutor& executorFor(IconType type) {
    // A plain base executor stands in for types without work of their own and for values the
    // switch does not name, so callers always get a usable reference. It is static because that
    // reference outlives the call.
    static IconExecutor nothingToDo;
    switch (type) {
    case IconType::Display: return displayExecutor();
    case IconType::Motion: return motionExecutor();
    case IconType::Erase: return eraseExecutor();
    case IconType::Interaction: return interactionExecutor();
    case IconType::Decision: return decisionExecutor();
    case IconType::Map: return mapExecutor();
    case IconType::Wait: return waitExecutor();
    case IconType::Movie: return movieExecutor();
    case IconType::Sound: return soundExecutor();
    case IconType::Video: return videoExecutor();
    case IconType::Sprite: return spriteExecutor();
    case IconType::Framework: return frameworkExecutor();
    case IconType::Navigate: return navigateExecutor();
    case IconType::KnowledgeObject: return mapExecutor();
    case IconType::Calc:  // Its script runs as the calculation that any icon may have.
    case IconType::Free: break;
    }
    return nothingToDo;
}

IconExecutor& executorOf(IconId icon) { return executorFor(iconType(icon)); }

}  // namespace loom
