/*
 * Walks the icon trees of the course and the open libraries and gives a crop to sprites that show
 * only part of a bitmap's width. Each Display or Interaction icon's picture is first scanned, and
 * only if some sprite wants a crop is it copied with the crops added and written back to the same
 * record. Both passes ask the same function, so they agree on which sprites to change.
 */
#include "sysfuncs/diagnosis/sprite_cropping.h"

#include "components/media/media_sprites.h"
#include "components/services/media_formats.h"
#include "core/time/wait_cursor.h"
#include "graphics/picture/pig_copy.h"
#include "storage/container/record_type.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_types.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/open_files.h"
#include "storage/records/file_indexes.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// The crop that a sprite object wants: what it shows of a BMP picture that is wider than the object and
/// exactly as high. None for any other object.
std::optional<Rect> wantedCrop(const PigEmbedded& sprite, IconId icon) {
    // A sprite that already has a crop is left alone, so a second run does not touch what the
    // first one cropped.
    if (sprite.kind != PigOpcode::Sprite || sprite.crop) return std::nullopt;
    const Result<MediaElement> element = mediaElemOfSprite(sprite.data, icon, std::nullopt);
    if (!element || !element->ref()) return std::nullopt;
    const Result<std::string> format = element->ref()->formatName();
    if (!format || *format != kFormatBmp) return std::nullopt;
    const Dib* picture = mediaElemPicture(*element);
    if (!picture) return std::nullopt;
    const Rect own = element->mediaBounds(picture->header.pixelSize());
    const Rect shown = sprite.rect;
    // With bounds of 200 by 100, a sprite showing 150 by 100 gets the crop 0, 0, 150, 100; one
    // showing 150 by 80 or 200 by 100 gets none.
    if (shown.width() >= own.width() || shown.height() != own.height()) return std::nullopt;
    return Rect{0, 0, shown.width(), shown.height()};
}

/// Copies the picture with the crops that its sprites want.
class SpriteCropper : public PigCopier {
public:
    explicit SpriteCropper(IconId icon) : PigCopier(icon.file(), icon.file()), icon_(icon) {}

private:
    PigError onEmbedded(const PigEmbedded& embedded) override {
        PigEmbedded copied = embedded;
        if (const std::optional<Rect> crop = wantedCrop(embedded, icon_)) copied.crop = crop;
        return PigCopier::onEmbedded(copied);
    }

    IconId icon_;
};

void cropIcon(IconId icon) {
    const RecordId record = iconContentRecord(icon);
    if (!record) return;
    const Result<Bytes> picture = rmCopyRecord(record);
    if (!picture) return;
    bool wanted = false;
    (void)pigForEachEmbedded(*picture, [&](const PigEmbedded& embedded) {
        wanted = wanted || wantedCrop(embedded, icon).has_value();
        return PigError::None;
    });
    // Pictures with nothing to crop are neither rewritten nor marked as changed.
    if (!wanted) return;
    PigResult<Bytes> cropped = SpriteCropper(icon).copy(*picture);
    // The icon is marked as changed only once the new picture is stored; if copying or storing
    // fails, it is passed over and the walk goes on.
    if (!cropped || failed(rmPutRecord(record, RecordType::Picture, std::move(*cropped)))) return;
    iconChanged(icon);
}

void cropTree(IconId root) {
    for (const IconId icon : iconSubtree(root)) {
        waitCursorTick();
        if (iconType(icon) == IconType::Display || iconType(icon) == IconType::Interaction) cropIcon(icon);
    }
}

}  // namespace

void cropBitmapSprites() {
    const WaitCursor busy;
    cropTree(topIcon(kCourseFile));
    for (const LibraryIndex library : fileEntries()) {
        const FileIndex slot = fileKey(library);
        // The course was done above and is skipped here, so that it is not walked twice.
        if (slot != FileIndex::None && slot != kCourseFile) cropTree(libraryRoot(slot));
    }
}

}  // namespace loom
