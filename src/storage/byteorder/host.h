#pragma once

// The layouts inside records that belong to higher folders, which install their converters at start-up.
// A record of the other byte order that needs a missing converter cannot be loaded.

#include "storage/byteorder/swapper.h"

namespace loom {

enum class ForeignLayout : uint8_t {
    TextStyleTable,  ///< `txtStyleTableSwap`: a whole record.
    PictureStream,   ///< `pigSwapStream`: a whole record.
    Bitmap,          ///< A bitmap record: a whole record.
    Button,          ///< `buttonSwapRecord`: an item of the button list.
    ButtonInfo,      ///< `buttonSwapInfo`: an item of the button information list.
    FontMapItem,     ///< An item of the font map.
    CurvePoints,     ///< `curveSwapPoints`: a motion path.
    PackedText,      ///< `textPackSwap`.
    CompiledCode,    ///< `exprSwapCode`.
    Dependencies,    ///< `exDepsByteSwap`: an expression's dependency list.
};

/// `tag` is that of the item or property, and 0 for a whole record.
using LayoutSwapper = Error (*)(uint16_t tag, Swapper& data);

void swapSetConverter(ForeignLayout layout, LayoutSwapper converter);

/// Calls the installed converter.
Error swapForeignLayout(ForeignLayout layout, uint16_t tag, Swapper& data);

}  // namespace loom
