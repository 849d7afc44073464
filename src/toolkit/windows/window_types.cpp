/*
 * Chooses the type of window to open for an icon, either on a double click or for its properties.
 * `windTypeForIconOpen` deals with the icons that have a window of their own and leaves the others
 * to `windTypeForIconProps`, which searches a table.
 */
#include "toolkit/windows/window_types.h"

#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

// An icon type without a row here has no property dialog, and the search gives `None` for it.
constexpr std::pair<IconType, DialogId> kPropertyDialogs[] = {
    {IconType::Display, DialogId::DisplayProperties},
    {IconType::Motion, DialogId::MotionProperties},
    {IconType::Erase, DialogId::EraseProperties},
    {IconType::Interaction, DialogId::InteractionProperties},
    {IconType::Decision, DialogId::DecisionProperties},
    {IconType::Map, DialogId::MapProperties},
    {IconType::Wait, DialogId::WaitProperties},
    {IconType::Calc, DialogId::CalculationProperties},
    {IconType::Movie, DialogId::MovieProperties},
    {IconType::Sound, DialogId::SoundProperties},
    {IconType::Video, DialogId::VideoProperties},
    {IconType::Framework, DialogId::FrameworkProperties},
    {IconType::Navigate, DialogId::NavigateProperties},
    {IconType::Sprite, DialogId::SpriteProperties},
    {IconType::KnowledgeObject, DialogId::KnowledgeObjectProperties},
};

// Empty until it is set, and calling an empty `std::function` throws, so it is tested before each
// call. Without it, a Sprite icon opens its properties.
std::function<bool(IconId)> spriteEditable;

}  // namespace

void windSetSpriteEditable(std::function<bool(IconId)> editable) { spriteEditable = std::move(editable); }

WindowType windTypeForIconProps(IconId icon) {
    for (const auto& [type, dialog] : kPropertyDialogs) {
        if (type == iconType(icon)) return windowTypeOf(dialog);
    }
    return WindowType::None;
}

WindowType windTypeForIconOpen(IconId icon) {
    switch (iconType(icon)) {
    case IconType::Display:
    case IconType::Interaction: return WindowType::Toolbox;
    case IconType::Map:
    case IconType::Framework: return WindowType::Map;
    case IconType::Calc: return WindowType::Calculation;
    case IconType::KnowledgeObject: return WindowType::KnowledgeObjectWizard;
    case IconType::Sprite:
        return spriteEditable && spriteEditable(icon) ? WindowType::SpriteEditor : windTypeForIconProps(icon);
    // A Movie icon, for example, has no case above and so opens `MovieProperties`.
    default: return windTypeForIconProps(icon);
    }
}

}  // namespace loom
