#pragma once

// An image of the display being edited, as the Image Properties dialog sees it: a plain bitmap, or a sprite
// object whose media element holds a picture, linked or imported. Every change shows at once.

#include <memory>
#include <optional>

#include "components/media/media_element.h"
#include "graphics/display/kept_objects.h"

namespace loom {

class EditedImage {
public:
    /// The one selected image of the edited display; none when anything else is selected too.
    static std::optional<EditedImage> selected();
    explicit EditedImage(std::shared_ptr<KeptObject> object);

    KeptObject& object() const { return *object_; }
    IconId icon() const;

    Rect bounds() const { return object_->bounds(); }
    void setBounds(const Rect& bounds);
    const GraphicStyle& style() const { return object_->style; }
    /// Mode, foreground and background: those of the style that an image keeps.
    void setStyle(DrawMode mode, Color foreground, Color background);

    /// A sprite object has a media element; a plain bitmap has none.
    bool hasElement() const;
    /// A copy of the element, read afresh from the object.
    std::optional<MediaElement> element() const;
    /// The element's stored form; empty for a plain bitmap.
    ByteView spriteData() const;
    /// Makes the element the object's and shows it.
    Error setElement(const MediaElement& element);
    /// The picture's natural size; empty while it cannot be had.
    Size naturalSize() const;

    /// A new picture file: for an element linked or imported under a free media tag, for a plain bitmap a
    /// copy. The object keeps its top-left corner and takes the picture's size.
    Error load(const FileRef& file, bool link);
    /// Why a file is no picture that an image can show: one that nothing reads as a picture, or one of the
    /// program's own formats that cannot be read.
    static Error checkPictureFile(const FileRef& file);
    /// Why a file is no picture that a link can show from where it lies: as `checkPictureFile`, and one that
    /// only an importer module reads, which only an import brings in.
    static Error checkLinkedPictureFile(const FileRef& file);

    /// What a Cancel puts back.
    struct Snapshot {
        Rect bounds;
        GraphicStyle style;
        Bytes spriteData;
        std::optional<Rect> crop;
        std::optional<Dib> image;
        PropertyTag fileTag{};
        Bytes fileProperty;
        Bytes dependencies;
    };
    Snapshot snapshot() const;
    /// The media loaded since are deleted unless they are those of the snapshot.
    void restore(const Snapshot& snapshot);
    /// Deletes what the element's reference keeps: for media that nothing else names any more.
    void dropCurrentMedia();
    /// Deletes the media that the element had when the snapshot was taken, once it holds others.
    void dropMediaOf(const Snapshot& snapshot);

private:
    EmbeddedObject* sprite() const;
    BitmapObject* bitmap() const;
    void changed();

    std::shared_ptr<KeptObject> object_;
};

/// Insert > Image: an empty image in the display being edited at the place of new images, shown as-is and
/// selected, as one undo step. False when it cannot be made.
bool tbInsertImage();

/// Whether a resize of the object from `from` to `to` may go on. An image shown as-is asks first whether it
/// is to be scaled: it is when the author agrees (one undo step with the resize), and the resize is refused
/// when not. A move, an object that had no size and one just inserted at the default place ask nothing.
bool tbImageMayResize(DisplayObject& object, const Rect& from, const Rect& to);

}  // namespace loom
