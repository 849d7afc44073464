#pragma once

// The print job of a Print command: lines of headings and text that break the page where they must, and
// pictures that are drawn on a page's context. One job at a time; it goes to the printer when it ends.

#include <string_view>

#include "graphics/ui_fonts.h"
#include "platform/drawing/dc.h"

namespace loom {

/// The fonts by what they print.
enum class PrintRole : uint8_t {
    Heading = 1,
    Body = 2,
    MapTitle = 7,        ///< Titles on a printed flowline.
    LinkedMapTitle = 8,  ///< Titles of icons that are linked to a library.
};

UiFont printFont(PrintRole role);

/// Starts the job on the chosen printer; ends it at the end of the scope if `finish` was not called.
class PrintRun {
public:
    /// See `PrintJob::start` for the page width.
    explicit PrintRun(std::string_view title, int pageWidth = 0);
    PrintRun(const PrintRun&) = delete;
    PrintRun& operator=(const PrintRun&) = delete;
    ~PrintRun();

    /// False when there is no printer, or it refused the job.
    explicit operator bool() const;
    /// Puts the last page on paper. False when the printer failed.
    [[nodiscard]] bool finish();
};

/// In pixels of 96 to the inch; nothing while no job runs.
Size printPageSize();
/// The context of the current page.
Dc printPage();
void printNewPage();
/// Where the next line goes; a new page when fewer than `height` pixels are left on this one.
int printRoom(int height);
/// Moves the next line below what was drawn down to `bottom`.
void printAdvanceTo(int bottom);

/// A heading line, with some room above it when it is not at the top of a page.
void printHeading(std::string_view text);
/// A line of body text, `indent` steps in from the left.
void printTextLine(std::string_view text, int indent = 0);
/// A frame of that width inside the rectangle, in the context's colour for text.
void printFrameRect(Dc dc, const Rect& rect, int lineWidth);

/// Ends the job without printing what is left; nothing when none runs.
void printerRelease();

}  // namespace loom
