#pragma once

// Between pictures and editable objects, both ways.

#include "graphics/display/display_list.h"
#include "graphics/picture/pig_writer.h"
#include "platform/windows/window_handle.h"

namespace loom {

enum class EncodeOption : uint8_t {
    SelectedOnly = 1,       ///< Members of groups are always all taken.
    BitmapsInRecords = 2,   ///< Large ones go into records of the file.
    PackTextObject = 4,     ///< Text is packed by its text object, not by the display object.
    TextFieldSources = 8,   ///< The same, with embedded expressions as their source.
    TextWithStyles = 0x10,  ///< Passed on to the packing of text.
    PortableMedia = 0x20,   ///< Sprites carry what names their media, so that another icon can take them.
};
using EncodeOptions = Flags<EncodeOption>;

inline constexpr EncodeOptions kEncodeForClipboard =
    EncodeOption::SelectedOnly | EncodeOption::TextFieldSources | EncodeOption::TextWithStyles |
    EncodeOption::PortableMedia;

/// What `DisplayObject::encode` writes to.
struct PictureEncoding {
    PigWriter& writer;
    EncodeOptions options;
};

/// A picture of the shown objects. When one cannot be written there is no picture, and no new record.
Result<Bytes> objToPig(const DisplayList& list, FileIndex file, EncodeOptions options = {});

/// For a `DisplayObject::encode` with members; answers their visual bounds.
Result<Rect> objToPigList(const DisplayList& list, PictureEncoding& encoding);

/// Makes the objects of `pigToObjects`: by default those of this folder. Null fails the conversion.
class GraphicObjectFactory {
public:
    virtual ~GraphicObjectFactory() = default;

    virtual DisplayObjectPtr makeShape(const PigShape& shape, const GraphicStyle& style);
    virtual DisplayObjectPtr makeBitmap(const PigBitmap& bitmap, const GraphicStyle& style);
    /// For OLE objects and sprites, whose media belong to `icon`.
    virtual DisplayObjectPtr makeEmbedded(const PigEmbedded& embedded, const GraphicStyle& style,
                                          IconId icon);
    /// `text.rect` has been moved by `offset`; the rectangles inside the packed text have not. Null for a
    /// packed text that cannot be read.
    virtual DisplayObjectPtr makeText(const PigEmbedded& text, Point offset, IconId icon, Window window);
};

/// The display editor installs its own; null puts the default back.
void pigSetObjectFactory(GraphicObjectFactory* factory);

/// Appends the objects of a picture to a list: selected, shown and in the middle layer, texts and OLE
/// objects also in the top one. `file` has the picture's bitmap records, and `place` is where the corner of
/// its display bounds goes. On failure the list is as it was.
PigError pigToObjects(ByteView picture, FileIndex file, DisplayList& list, IconId icon = {},
                      std::optional<Point> place = {}, Window window = {});

}  // namespace loom
