// What the map windows need of the windows that work beside them. Each part of the program fills in its own
// members after `mapWindowsInit`; until then there is no editor to close and no library to show.
#pragma once

#include <functional>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/error.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "storage/icons/icon_types.h"

namespace loom {

struct MapHooks {
    // The graphics editor.
    /// `tbClose`. False when the editor refuses to end.
    std::function<bool()> closeToolbox = [] { return true; };
    /// `tbRefreshIfIcon`: the picture, the branch or the title of an icon has changed.
    std::function<void(IconId)> refreshToolbox = [](IconId) {};

    // The library windows, which stand in for map windows for the icons of libraries.
    /// Repaints an icon's row, as after a change of its selection or title.
    std::function<void(IconId)> redrawLibraryIcon = [](IconId) {};
    /// `libWindowShowIcon`: opens the window, scrolls to the icon and selects it.
    std::function<void(IconId)> showLibraryIcon = [](IconId) {};
    /// Both in the client area of the library window.
    std::function<Point(IconId)> libraryIconPoint = [](IconId) { return Point(); };
    std::function<IconId(Window, Point)> libraryIconAt = [](Window, Point) { return IconId(); };
    /// `libWindowEndEdit`. False when the edited text was refused.
    std::function<bool()> endLibraryEdit = [] { return true; };
    /// `libAddPaletteIcon`.
    std::function<void(Window, IconType)> addPaletteIconToLibrary = [](Window, IconType) {};

    // The icon clipboard.
    /// `modelsWriteSelection`: writes the selected icons of the active map window into a file.
    std::function<Error(const FileRef&)> writeSelectionAsModel = [](const FileRef&) {
        return Error::NotSupported;
    };
};

MapHooks& mapHooks();

}  // namespace loom
