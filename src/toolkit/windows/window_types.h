#pragma once

#include <functional>

#include <cstdint>

#include "core/ids.h"
#include "toolkit/dialog/dialog_ids.h"

namespace loom {

/// What a registered window is. A dialog's type is the number of its layout. Course files hold these numbers.
enum class WindowType : int16_t {
    SpriteEditor = -4,  ///< Only opened, never registered.
    None = 0,
    Map = 1,  ///< Its id is the icon's `bits()`.
    IconPalette = 2,
    Presentation = 3,
    Toolbox = 4,  ///< Its id is the edited icon's.
    Library = 5,  ///< Its id is the file index.
    LinesPalette = 6,
    FillsPalette = 7,
    ModesPalette = 8,
    ColorsPalette = 9,
    StylesPalette = 10,
    KnowledgeObjectWizard = 12,  ///< Only opened, never registered.
    AlignPalette = 13,
    ExpressionInspector = 16,  ///< Only opened, never registered.
    KnowledgeObjectPalette = 17,
    Calculation = int16_t(DialogId::Calculation),
    Variables = int16_t(DialogId::Variables),
    Functions = int16_t(DialogId::Functions),
    VideoController = 222,
    FileDialog = 228,
};

constexpr WindowType windowTypeOf(DialogId dialog) { return WindowType(dialog); }
constexpr bool isFrameworkDialogType(WindowType type) {
    return type >= windowTypeOf(DialogId::FindWord) && type <= windowTypeOf(DialogId::MediaSynchronization);
}

/// What a double click on the icon opens: for a Sprite icon whose asset has an editor, the editor.
WindowType windTypeForIconOpen(IconId icon);
/// Tells whether a Sprite icon's asset has an editor; set while plug-ins are hosted.
void windSetSpriteEditable(std::function<bool(IconId)> editable);
/// The icon's property dialog.
WindowType windTypeForIconProps(IconId icon);

constexpr bool isGraphicsPalette(WindowType type) {
    return (type >= WindowType::LinesPalette && type <= WindowType::StylesPalette) ||
           type == WindowType::AlignPalette;
}

}  // namespace loom
