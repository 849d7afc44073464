#pragma once

namespace loom {

/// From here on files and icons take their buttons with them. Comes after `dlgRegisterClasses`, and before
/// the first file opens.
void buttonStartUp();
void buttonShutDown();

}  // namespace loom
