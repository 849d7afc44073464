#pragma once

// A control that shows a picture and turns clicks on its hot areas into commands. An area is a rectangle that
// stands for one value, or a grid of equal cells of which the current one is framed. Where areas overlap,
// the one added last wins.
//
// It posts `Msg::Command` to its parent with the area's value as `commandId` and a `PictureAreaNote`. A
// dialog's handler gets that value as the item, `Final` as `Changed` and `Tracking` as `Clicked`.

#include <string_view>

#include "platform/drawing/bitmap.h"
#include "platform/windows/message.h"

namespace loom {

/// For palettes: a frame of the grid's colour lies inside the current cell.
inline constexpr std::string_view kPictureAreaClass = "cusbit";
/// For colour pickers: the lines around the current cell are inverted, and a release is `Tracking` too.
inline constexpr std::string_view kColorGridClass = "o_cusbit";

/// The `style=` of a layout.
enum class PictureAreaStyle : uint32_t {
    Track = 1,         ///< A press is followed until its release.
    SizeToPicture = 2  ///< The control takes the size of its picture.
};

enum class PictureAreaNote { Final = 1, Tracking = 2 };

/// Cells count from 1, row by row; 0 is none.
struct PictureGrid {
    Rect rect;
    Size cell;
    int lineWidth = 0;  ///< Of the lines between and around the cells.
    int frameInset = 0;
    int frameWidth = 1;
    Color frameColor = kBlack;
};

void pictureAreaRegisterClasses();
/// For a parent without a layout.
Window pictureAreaCreate(Window parent, int id, const Rect& rect, Flags<PictureAreaStyle> style = {},
                         std::string_view className = kPictureAreaClass);

/// A picture with alpha, such as `artBitmap`, is laid over the background.
void pictureAreaSetPicture(Window control, const Bitmap& picture);
Bitmap pictureAreaPicture(Window control);

/// The value must not be 0, which stands for what lies outside all areas.
void pictureAreaAddRect(Window control, int value, const Rect& rect);
void pictureAreaAddGrid(Window control, int value, const PictureGrid& grid);

/// The cell when the current area is a grid, otherwise its value; 1 while there are no areas.
int pictureAreaSelection(Window control);
/// Makes an area current, and for a grid one of its cells.
void pictureAreaSelect(Window control, int value, int cell = 0);

}  // namespace loom
