/*
 * Holds a picture for drawing later at any size, either rendered to a bitmap now or kept as
 * picture data that is played at each draw.
 */
#include "engine/transitions/picture_snapshot.h"

#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_format.h"
#include "platform/drawing/blit.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"

namespace loom {

std::optional<PictureSnapshot> PictureSnapshot::of(Bytes picture, FileIndex file, IconId icon, Mode mode) {
    PictureSnapshot snapshot;
    snapshot.size_ = pigGetBounds(picture).size();
    if (snapshot.size_.empty()) return std::nullopt;
    if (mode == Mode::Bitmap) {
        // Only the bitmap and the size are kept in this mode; the picture's bytes are not needed
        // again.
        snapshot.bitmap_ = pigToBitmap(picture, file, icon);
        if (!snapshot.bitmap_) return std::nullopt;
    } else {
        snapshot.picture_ = std::move(picture);
        snapshot.file_ = file;
        snapshot.icon_ = icon;
    }
    return snapshot;
}

std::optional<PictureSnapshot> PictureSnapshot::ofIcon(IconId icon, Mode mode) {
    const RecordId record = libResolvedIconMedia(icon);
    Result<Bytes> picture = rmCopyRecord(record);
    // The picture goes with the file of the record found, which need not be the icon's own.
    return picture ? of(std::move(*picture), record.file(), icon, mode) : std::nullopt;
}

void PictureSnapshot::draw(Dc dc, const Rect& rect) const {
    if (rect.empty()) return;
    const DcSaver saver(dc);
    if (bitmap_) {
        setStretchMode(dc, StretchMode::Sample);
        return stretchBlit(dc, rect, bitmap_, Rect::at({}, size_));
    }
    // Converted before the mapping is replaced, since `rect` is in the old units. The new mapping
    // then stretches the picture's own size over those device pixels, and the saver restores the
    // old one.
    const Rect onDevice = dcAttributes(dc).mapping.toDevice(rect);
    setMapping(
        dc, {.viewportOrigin = onDevice.topLeft(), .windowExtent = size_, .viewportExtent = onDevice.size()});
    // The icon's own object reports a picture that cannot be drawn.
    static_cast<void>(pigDrawToDC(picture_, file_, dc, {}, icon_));
}

}  // namespace loom
