#pragma once

// What the toolbox and all palettes have in common.

#include <optional>
#include <string>

#include "core/ids.h"
#include "platform/windows/message.h"
#include "toolkit/windows/window_geometry.h"
#include "toolkit/windows/window_types.h"

namespace loom {

/// Has a palette show the attributes of the selection.
inline constexpr Msg kMsgRefreshPalette = Msg(1136);

struct PaletteSpec {
    std::string className;
    std::string title;
    WindowType type = WindowType::None;
    uint32_t id = 0;
    PalettePlace place = PalettePlace::Toolbox;
    Size clientSize;
};

/// A hidden, registered window, at the place that the course remembers for it.
Window tbCreatePalette(const PaletteSpec& spec);
/// For its procedure to call first, and `windoidProc` last. It unregisters the window, passes keys on to the
/// editor, and keeps the place of a window that `tbCreatePalette` has made.
std::optional<Answer> tbPaletteProc(const Message& message);

/// The course's record of editor settings; the null id while it has none.
RecordId tbSettingsRecord();
/// Does not make the course count as modified.
void tbStoreSetting(uint16_t item, ByteView data);

}  // namespace loom
