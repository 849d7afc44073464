#include "displayedit/objects/edited_image.h"

#include <algorithm>

#include "components/media/media_sprites.h"
#include "core/alerts/alerts.h"
#include "displayedit/commands/edit_commands.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/session.h"
#include "graphics/dib/dib_bitmaps.h"
#include "media/import/import_kinds.h"
#include "media/import/picture_import.h"
#include "storage/document/course.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// A plain image keeps the depth of an imported picture's bitmap.
constexpr int kPlainImageDepth = 24;

/// Where a new sprite object is put; resizing it from there keeps it as it is.
constexpr Rect kNewSpriteRect{100, 100, 200, 200};

/// Undo gives the sprite back the element it had, fit and all.
void recordSpriteData(const EmbeddedObject& sprite) {
    tbUndoAdd([id = sprite.id(), data = copyOf(sprite.embedded().data), crop = sprite.embedded().crop] {
        auto* changed = dynamic_cast<EmbeddedObject*>(tbSelectById(id));
        if (!changed) return;
        recordSpriteData(*changed);
        changed->setSpriteData(data, crop);
        changed->invalidate();
    });
}

/// The display keeps an object's edges in 16 bits: a picture that would end beyond them from its corner is
/// moved back until it ends on the last one, so that it keeps its size.
Rect placedWithinCoordinates(Point corner, Size size) {
    constexpr int kLastCoordinate = INT16_MAX;
    return Rect::at(
        {std::min(corner.x, kLastCoordinate - size.width), std::min(corner.y, kLastCoordinate - size.height)},
        size);
}

}  // namespace

std::optional<EditedImage> EditedImage::selected() {
    const ObjectRefs selected = tbSelectedEdited();
    if (selected.size() != 1) return std::nullopt;
    auto image = std::dynamic_pointer_cast<KeptObject>(selected.front());
    if (!image) return std::nullopt;
    if (auto* embedded = dynamic_cast<EmbeddedObject*>(image.get());
        embedded && embedded->embedded().kind != PigOpcode::Sprite) {
        return std::nullopt;
    }
    return EditedImage(std::move(image));
}

EditedImage::EditedImage(std::shared_ptr<KeptObject> object) : object_(std::move(object)) {}

EmbeddedObject* EditedImage::sprite() const { return dynamic_cast<EmbeddedObject*>(object_.get()); }
BitmapObject* EditedImage::bitmap() const { return dynamic_cast<BitmapObject*>(object_.get()); }

IconId EditedImage::icon() const {
    const EmbeddedObject* embedded = sprite();
    return embedded && embedded->icon() ? embedded->icon() : dispEditCurrentIcon();
}

void EditedImage::changed() {
    object_->invalidate();
    tbShowChanges();
}

void EditedImage::setBounds(const Rect& bounds) {
    object_->invalidate();
    // An image without a rectangle takes that of its media, as it is shown.
    const EmbeddedObject* embedded = sprite();
    const std::optional<MediaElement> media = embedded && bounds.empty() ? element() : std::nullopt;
    object_->setBounds(media ? mediaElemShownRect(*media, embedded->embedded().data, bounds) : bounds);
    changed();
}

void EditedImage::setStyle(DrawMode mode, Color foreground, Color background) {
    object_->style.mode = mode;
    object_->style.fillColor = foreground;
    object_->style.fillBackground = background;
    changed();
}

bool EditedImage::hasElement() const { return sprite() != nullptr; }

std::optional<MediaElement> EditedImage::element() const {
    const EmbeddedObject* embedded = sprite();
    if (!embedded) return std::nullopt;
    Result<MediaElement> element =
        mediaElemOfSprite(embedded->embedded().data, icon(), embedded->embedded().crop);
    if (!element) return std::nullopt;
    return std::move(*element);
}

ByteView EditedImage::spriteData() const {
    const EmbeddedObject* embedded = sprite();
    return embedded ? embedded->embedded().data : ByteView{};
}

Error EditedImage::setElement(const MediaElement& element) {
    EmbeddedObject* embedded = sprite();
    if (!embedded) return Error::WrongKind;
    const Result<Bytes> stored = element.write();
    if (!stored) return stored.error();
    embedded->setSpriteData(*stored, element.crop);
    changed();
    return Error::None;
}

Size EditedImage::naturalSize() const {
    if (const BitmapObject* plain = bitmap()) return plain->source().size();
    const std::optional<MediaElement> media = element();
    return media ? mediaElemNaturalSize(*media, sprite()->embedded().data) : Size{};
}

Error EditedImage::load(const FileRef& file, bool link) {
    // A file that nothing reads as a picture would leave an image without one.
    const ImportSource source = impIdentifyFile(ImportKind::Image, file);
    if (source.kind != ImportKind::Image) return Error::UnsupportedFormat;
    if (BitmapObject* plain = bitmap()) {
        const Result<Bitmap> read = impImageOfFile(source, /*tell=*/true);
        if (!read) return read.error();
        std::optional<Dib> image = dibFromBitmap(*read, kPlainImageDepth);
        if (!image) return Error::OutOfMemory;
        const Size size = image->header.pixelSize();
        object_->invalidate();
        plain->replaceImage(std::move(*image));
        setBounds(placedWithinCoordinates(bounds().topLeft(), size));
        return Error::None;
    }
    std::optional<MediaElement> media = element();
    if (!media) return Error::WrongKind;
    // A picture that cannot be shown is told, and the image keeps the picture it has.
    if (const Error error = checkPictureFile(file); failed(error)) return error;
    // What only an importer module reads cannot be shown from where it lies: the image keeps the picture
    // that the module hands back, and its link names the file.
    if (source.reader == ImportReader::StillModule) {
        if (const Result<Size> size = impLoadModulePicture(*media, source, /*tell=*/true); !size)
            return size.error();
    } else if (const Error error = media->loadFile(courseRelativeRef(file, icon().file()), !link);
               failed(error)) {
        return error;
    }
    media->crop.reset();
    // Media whose size cannot be had, as a plug-in's that tells none, would leave the image without a
    // rectangle: they are refused as an import refuses them, and the piece keeps nothing of them.
    if (const Result<Bytes> stored = media->write();
        stored && mediaElemNaturalSize(*media, *stored).empty()) {
        static_cast<void>(media->ref()->deleteStored());
        return Error::UnsupportedFormat;
    }
    if (const Error error = setElement(*media); failed(error)) return error;
    if (link && source.linkable()) static_cast<void>(iconSetMediaLinked(icon(), true));
    setBounds(placedWithinCoordinates(bounds().topLeft(), naturalSize()));
    return Error::None;
}

Error EditedImage::checkPictureFile(const FileRef& file) {
    if (impClassifyFile(ImportKind::Image, file) != ImportKind::Image) return Error::UnsupportedFormat;
    // A picture of the program's own formats is read once.
    if (impIsPictureExtension(file)) {
        if (const Result<Size> size = impCheckPictureFile(file); !size) return size.error();
    }
    return Error::None;
}

Error EditedImage::checkLinkedPictureFile(const FileRef& file) {
    if (const Error error = checkPictureFile(file); failed(error)) return error;
    if (impIdentifyFile(ImportKind::Image, file).reader == ImportReader::StillModule)
        return Error::UnsupportedFormat;
    return Error::None;
}

EditedImage::Snapshot EditedImage::snapshot() const {
    Snapshot taken{.bounds = bounds(), .style = style()};
    if (const BitmapObject* plain = bitmap()) taken.image = dibCopy(plain->image());
    if (const EmbeddedObject* embedded = sprite()) {
        taken.spriteData = copyOf(embedded->embedded().data);
        taken.crop = embedded->embedded().crop;
        if (const std::optional<MediaElement> media = element(); media && media->ref()) {
            taken.fileTag = media->ref()->tag();
            taken.fileProperty = iconPropGet(media->ref()->link().icon(), taken.fileTag);
            taken.dependencies = iconPropGet(media->ref()->link().icon(), dependencyTagOf(taken.fileTag));
        }
    }
    return taken;
}

void EditedImage::restore(const Snapshot& snapshot) {
    if (BitmapObject* plain = bitmap(); plain && snapshot.image) {
        object_->invalidate();
        plain->replaceImage(dibCopy(*snapshot.image));
    }
    if (EmbeddedObject* embedded = sprite()) {
        if (std::optional<MediaElement> now = element();
            now && now->ref() && now->ref()->tag() != snapshot.fileTag)
            static_cast<void>(now->ref()->deleteStored());
        object_->invalidate();
        embedded->setSpriteData(snapshot.spriteData, snapshot.crop);
        if (isMediaFileTag(snapshot.fileTag) && !snapshot.fileProperty.empty()) {
            const IconId owner = MediaLink(icon(), snapshot.fileTag).icon();
            if (!failed(iconPropSet(owner, snapshot.fileTag, snapshot.fileProperty)))
                static_cast<void>(
                    iconPropSet(owner, dependencyTagOf(snapshot.fileTag), snapshot.dependencies));
        }
    }
    object_->style = snapshot.style;
    setBounds(snapshot.bounds);
}

void EditedImage::dropCurrentMedia() {
    if (const std::optional<MediaElement> now = element(); now && now->ref())
        static_cast<void>(now->ref()->deleteStored());
}

void EditedImage::dropMediaOf(const Snapshot& snapshot) {
    const std::optional<MediaElement> now = element();
    if (!now || snapshot.spriteData.empty() || (now->ref() && now->ref()->tag() == snapshot.fileTag)) return;
    Result<MediaElement> former = mediaElemOfSprite(snapshot.spriteData, icon(), snapshot.crop);
    if (former && former->ref()) static_cast<void>(former->ref()->deleteStored());
}

bool tbInsertImage() {
    const Result<Bytes> picture = impEmptyImagePicture(dispEditCurrentIcon(), kNewSpriteRect);
    if (!picture) return false;
    tbSetPastePoint(rectCenter(kNewSpriteRect));
    if (failed(tbPastePicture(*picture))) return false;
    tbShowChanges();
    return true;
}

bool tbImageMayResize(DisplayObject& object, const Rect& from, const Rect& to) {
    auto* sprite = dynamic_cast<EmbeddedObject*>(&object);
    if (!sprite || sprite->embedded().kind != PigOpcode::Sprite || from.size() == to.size()) return true;
    if (from.empty() || to == kNewSpriteRect) return true;
    EditedImage image(std::static_pointer_cast<KeptObject>(sprite->shared_from_this()));
    std::optional<MediaElement> element = image.element();
    if (!element || element->fit != MediaFit::AsIs) return true;
    if (alertShow(Alert::ScaleAsIsObject) != AlertAnswer::First) return false;
    recordSpriteData(*sprite);
    element->fit = MediaFit::Scaled;
    return !failed(image.setElement(*element));
}

}  // namespace loom
