/*
 * Turns a display list into a stored picture: the wanted objects write themselves into one shared
 * writer from back to front, and their united visual bounds close it. The first object that fails
 * ends the work, before `finish` is reached.
 */
#include "graphics/display/picture_objects.h"

namespace loom {

Result<Rect> objToPigList(const DisplayList& list, PictureEncoding& encoding) {
    Rect bounds;
    for (DisplayObject& object : list.backToFront()) {
        const bool wanted = object.isSelected() || !encoding.options.has(EncodeOption::SelectedOnly);
        // Hidden and deleted objects are left out even when selected.
        if (!wanted || !object.isShown() || object.isDeleted()) continue;
        if (const Error error = object.encode(encoding); failed(error)) return error;
        bounds = bounds.united(object.visualBounds());
    }
    return bounds;
}

Result<Bytes> objToPig(const DisplayList& list, FileIndex file, EncodeOptions options) {
    PigWriter writer(options.has(EncodeOption::BitmapsInRecords) ? file : FileIndex::None);
    writer.setPalette({colorPalette(), colorPaletteKind()});
    PictureEncoding encoding{writer, options};
    const auto bounds = objToPigList(list, encoding);
    if (!bounds) return bounds.error();
    return writer.finish(*bounds);
}

}  // namespace loom
