// Starting and ending the map windows and the icon palette.
#pragma once

namespace loom {

/// Registers the window classes, the opener of map windows and the editing operations of maps. Needs the
/// window registry and `undoInit`. From then on the windows follow the opening and saving of courses.
bool mapWindowsInit();
void mapWindowsTerm();

}  // namespace loom
