#include "dialogs/export/display_linking.h"

#include "components/media/media_element.h"
#include "components/media/media_ref.h"
#include "components/media/media_sprites.h"
#include "displayedit/session/display_storing.h"
#include "graphics/picture/pig_copy.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

class LinkingCopier : public PigCopier {
public:
    LinkingCopier(IconId icon, const ExportedDisplay& exported)
        : PigCopier(icon.file(), icon.file()), icon_(icon), exported_(exported) {}

    Error error = Error::None;
    /// The elements of the media objects replaced, whose stored media go once the new picture is stored.
    std::vector<MediaElement> replaced;
    /// The elements that show the exported files, whose links go again when the new picture is not stored.
    std::vector<MediaElement> made;

private:
    PigError onBitmap(const PigBitmapHead& head) override {
        const size_t index = nextBitmap_++;
        if (index >= exported_.bitmaps.size() || !exported_.bitmaps[index]) return PigCopier::onBitmap(head);
        const ExportedBitmap& bitmap = *exported_.bitmaps[index];
        MediaElement element(icon_);
        element.fit = MediaFit::Scaled;
        element.crop = bitmap.crop;
        return linked(std::move(element), bitmap.file, head.destination);
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        if (embedded.kind != PigOpcode::Sprite) return PigCopier::onEmbedded(embedded);
        const size_t index = nextMedia_++;
        if (index >= exported_.media.size() || !exported_.media[index])
            return PigCopier::onEmbedded(embedded);
        Result<MediaElement> old = mediaElemOfSprite(embedded.data, icon_, embedded.crop);
        if (!old) return fail(old.error());
        MediaElement element(icon_);
        element.name = old->name;
        element.fit = old->fit;
        element.align = old->align;
        // Older stored forms had no crop of their own.
        if (old->version > 1) element.crop = old->crop;
        const PigError copied = linked(std::move(element), *exported_.media[index], embedded.rect);
        if (copied == PigError::None) replaced.push_back(std::move(*old));
        return copied;
    }

    /// Writes an object that shows the file through the element, over `rect`.
    PigError linked(MediaElement element, const FileRef& file, const Rect& rect) {
        // Linking fails thus only when the icon has no media tag left for the file.
        if (const Error failure = element.loadFile(courseRelativeRef(file, icon_.file()), false);
            failed(failure))
            return fail(failure == Error::LibraryNotFound ? Error::TooManyObjects : failure);
        const Result<Bytes> stored = element.write();
        if (!stored) {
            static_cast<void>(element.ref()->deleteStored());
            return fail(stored.error());
        }
        const std::optional<Rect> crop = element.crop;
        made.push_back(std::move(element));
        // The sprite object carries the crop.
        return PigCopier::onEmbedded(
            PigEmbedded{.kind = PigOpcode::Sprite, .rect = rect, .data = *stored, .crop = crop});
    }

    PigError fail(Error why) {
        error = why;
        return PigError::Damaged;
    }

    IconId icon_;
    const ExportedDisplay& exported_;
    size_t nextBitmap_ = 0;
    size_t nextMedia_ = 0;
};

/// A picture that is not stored leaves the icon without the links made for it: each took one of the icon's
/// media tags, which are few, and a display of more bitmaps than it has free would otherwise fill them all.
Error dropLinksMade(const LinkingCopier& copier, Error error) {
    for (const MediaElement& element : copier.made) static_cast<void>(element.ref()->deleteStored());
    return error;
}

}  // namespace

Error expLinkDisplay(IconId icon, ByteView picture, const ExportedDisplay& exported) {
    LinkingCopier copier(icon, exported);
    const PigResult<Bytes> linked = copier.copy(picture);
    if (failed(copier.error)) return dropLinksMade(copier, copier.error);
    if (!linked) return dropLinksMade(copier, Error::MissingRecord);
    if (!dispEditStore(icon, *linked)) return dropLinksMade(copier, Error::OutOfMemory);
    for (const MediaElement& element : copier.replaced) {
        if (element.ref()) static_cast<void>(element.ref()->deleteStored());
    }
    if (const Error error = iconSetMediaLinked(icon, true); failed(error)) return error;
    iconChanged(icon);
    return Error::None;
}

}  // namespace loom
