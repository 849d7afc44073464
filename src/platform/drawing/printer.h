#pragma once

// Printing on the desktop's default printer, with its own settings.

#include <string>
#include <string_view>

#include "platform/drawing/bitmap.h"

namespace loom {

/// Whether there is such a printer, and its settings can be had.
bool printSetup();

/// Prints one page, turned to suit the picture, which is as large as on the screen unless it must shrink to
/// fit. The title names the job. False when the printer does not take it.
[[nodiscard]] bool printPicture(const Bitmap& picture, std::string_view title);

/// For tests: from now on the printer is this PDF file, named in the host's form. With an empty name there is
/// no printer.
void setPrinterFile(std::string hostPath);

}  // namespace loom
