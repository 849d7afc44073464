#pragma once

// A media element joins one media reference to a display: the media of a picture's sprite object, an
// imported or linked picture, the sound of a Sound icon. It keeps the reference, a name, how the media fit
// the object's rectangle, an optional part of the media to show, and data of others that it only carries.
//
// Its stored form, little-endian:
//   0  i32 version (2)      4  name, 32 bytes       36 u16 reference kind (0 none)
//   38 i32 reference size   42 i32 reference offset (56)
//   46 i32 trailing size    50 i32 trailing offset  54 u8 fit   55 u8 align
//   56 the reference's stored form, then the trailing data

#include <memory>
#include <optional>

#include "components/media/media_ref.h"
#include "platform/base/geometry.h"
#include "platform/media/sound_output.h"

namespace loom {

enum class MediaFit : uint8_t {
    Scaled = 0,   ///< Stretched to the object's rectangle.
    Cropped = 1,  ///< At its natural size, cut by the rectangle.
    AsIs = 2,     ///< At its natural size.
};

/// The nine places in rows from the top left.
enum class MediaAlign : uint8_t {
    TopLeft = 0,
    TopCenter,
    TopRight,
    MiddleLeft,
    Center,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
inline constexpr uint8_t kMediaAlignCount = 9;

inline constexpr int32_t kMediaElementVersion = 2;
inline constexpr size_t kMediaElementHeadSize = 56;
inline constexpr size_t kMediaElementNameSize = 32;
/// The play settings that leave the media as they are: their own speed (16.16, as a sound's), and once.
inline constexpr int32_t kNormalPlayRate = kNormalSoundRate;
inline constexpr int32_t kPlayOnce = 1;

/// Which part of the media shows where.
struct MediaPlacement {
    Rect source;
    Rect destination;

    friend bool operator==(const MediaPlacement&, const MediaPlacement&) = default;
};

class MediaElement {
public:
    MediaElement() = default;
    explicit MediaElement(IconId icon) : icon(icon) {}
    MediaElement(MediaElement&&) = default;
    MediaElement& operator=(MediaElement&&) = default;

    IconId icon;
    std::string name;
    MediaFit fit = MediaFit::Scaled;
    MediaAlign align = MediaAlign::TopLeft;
    std::optional<Rect> crop;
    Bytes trailing;
    /// Of the stored form it was read from; 0 for a new element.
    int32_t version = 0;
    /// Of a sound, set by what makes the element and not stored: handed to the asset that plays it.
    int32_t playRate = kNormalPlayRate;
    int32_t playCount = kPlayOnce;

    MediaRef* ref() const { return ref_.get(); }
    /// The reference's kind, `None` without one.
    MediaRefKind state() const { return ref_ ? ref_->kind() : MediaRefKind::None; }
    bool isLinked() const { return state() == MediaRefKind::LinkedFile; }
    /// Of a linked element: whether its file is named by one string rather than calculated.
    bool hasFixedName() const { return isLinked() && ref_->link().isFixedName(); }

    /// The old reference is dropped.
    void setRef(std::unique_ptr<MediaRef> ref) { ref_ = std::move(ref); }
    std::unique_ptr<MediaRef> takeRef() { return std::move(ref_); }

    // ---- The stored form

    /// What writing needs, an even number of bytes.
    size_t writeSize(bool wholeLink = false) const;
    /// `LibraryNotFound` for a reference that cannot be stored. With `wholeLink` the media link carries its
    /// expression's text, so that the form can go to another icon.
    Result<Bytes> write(bool wholeLink = false) const;
    /// Whether a stored form's media link carries its text.
    static bool carriesWholeLink(ByteView stored) { return wholeLinkText(stored).has_value(); }
    /// The text that a stored form's media link carries; none when it names its tag alone.
    static std::optional<std::string> wholeLinkText(ByteView stored);
    /// Where a stored form of imported data holds the 32-bit number of the record that keeps them; none for
    /// the other kinds.
    static std::optional<size_t> recordNumberOffset(ByteView stored);
    /// The size that a stored form's head gives its record.
    static size_t storedSizeOf(ByteView stored);
    /// Reads a stored form into this element, whose icon the reference is opened for. `DamagedFile` for a
    /// head or an extent that does not fit the record and for an unknown reference kind; a failure leaves
    /// the element without a reference.
    Error read(ByteView stored);

    // ---- Filling the reference

    /// Links the file under the icon's first free media tag; with `import` a copy of the media becomes the
    /// reference instead (imported data, or with `asSound` a sound). `LibraryNotFound` when no tag is free.
    /// A failure keeps the reference the element had.
    Error loadFile(const FileRef& file, bool import, bool asSound = false);
    /// The same with a linked reference given.
    Error attachRef(std::unique_ptr<MediaRef> linked, bool import, bool asSound = false);
    /// Reads the media from data handed over, as imported data, or kept with the element when read through
    /// a plug-in (`MediaRefKind::PluginRead`). A failure keeps the old reference.
    Error loadData(ByteView media, std::string_view format, MediaRefKind kind = MediaRefKind::ImportedData);

    // ---- Geometry

    /// The part of the media used: the crop when set, else the media's own rectangle at the origin.
    Rect mediaBounds(Size media) const;
    /// Where the media of that natural size show in an object's rectangle, by fit and alignment.
    MediaPlacement placement(const Rect& object, Size media) const;
    /// The same for media whose own rectangle lies where a plug-in's asset puts it: the source is in the
    /// asset's coordinates.
    MediaPlacement placementOfMedia(const Rect& object, const Rect& media) const;

private:
    std::unique_ptr<MediaRef> ref_;
};

/// Moves a rectangle within a reference by an alignment; the offsets are 16-bit, as stored.
Rect mediaAlignWithin(const Rect& rect, const Rect& reference, MediaAlign align, bool horizontal,
                      bool vertical);

}  // namespace loom
