#include "components/media/media_sprites.h"

#include <functional>
#include <list>
#include <unordered_map>

#include "components/media/plugin_sprites.h"
#include "core/files/file_ref_disk.h"
#include "graphics/colors/course_colors.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/offscreen/rendering.h"
#include "graphics/picture/host.h"
#include "graphics/picture/pig_bitmap.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/shapes/primitives.h"
#include "lang/compiler/compiler.h"
#include "platform/drawing/image_codec.h"
#include "platform/system/file_system.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/content_edits.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

/// Decoded pictures are kept up to so many bytes, so that a display of hundreds of small pictures draws
/// each from its copy; a few are kept however large they are.
constexpr size_t kKeptPictureBytes = size_t(64) << 20;
constexpr size_t kKeptPictures = 8;
/// Pictures kept scaled and ready to copy, as a display shows them, in the same way.
constexpr size_t kKeptRenderingBytes = size_t(32) << 20;
constexpr size_t kKeptRenderings = 4;

/// How many times a picture was decoded.
uint64_t decodes = 0;

struct KeptPicture {
    MediaSource source;
    Dib image;
};

/// A picture rendered for one place and style, so that drawing it again is one copy.
struct RenderingKey {
    MediaSource source;
    MediaPlacement placed;
    DrawMode mode = DrawMode::Opaque;
    Color fillColor;
    Color fillBackground;

    friend bool operator==(const RenderingKey&, const RenderingKey&) = default;
};

struct KeptRendering {
    RenderingKey key;
    BitmapRendering rendering;
};

/// The mask that the last hit test of a picture used; none for media whose source cannot be told apart.
struct KeptHitMask {
    std::optional<MediaSource> source;
    DrawMode mode = DrawMode::Opaque;
    std::optional<Dib> mask;
};

/// Moves a kept entry that matches to the front; false when none does.
template <typename Kept, typename Matches>
bool bringForward(std::list<Kept>& kept, Matches matches) {
    for (auto entry = kept.begin(); entry != kept.end(); ++entry) {
        if (!matches(*entry)) continue;
        kept.splice(kept.begin(), kept, entry);
        return true;
    }
    return false;
}

/// Lets go of the entries longest unused while more than `least` are kept and they pass `budget` bytes.
template <typename Kept, typename ByteCount>
void keepWithin(std::list<Kept>& kept, size_t least, size_t budget, ByteCount byteCount) {
    size_t bytes = 0;
    for (const Kept& entry : kept) bytes += byteCount(entry);
    while (kept.size() > least && bytes > budget) {
        bytes -= byteCount(kept.back());
        kept.pop_back();
    }
}

bool compilesQuietly(IconId icon, std::string_view source) {
    return bool(exprCompile(MediaLink(icon, {}).icon(), source, {.separators = kPlainSeparators}));
}

bool compilesForAuthor(IconId icon, std::string_view source) {
    return bool(
        compileExpressionInteractive(MediaLink(icon, {}).icon(), source, {.separators = kPlainSeparators}));
}

/// The fingerprints of records' bytes, true for as long as nothing that the open files hold changes: a
/// display drawn again and again while it is edited reads each picture once.
class RecordFingerprints {
public:
    uint64_t of(RecordId record, ByteView bytes) {
        if (edits_ != storageEditCount() || fingerprints_.size() >= kMostKept) {
            fingerprints_.clear();
            edits_ = storageEditCount();
        }
        Kept& kept = fingerprints_[record.bits()];
        // A record that could not be read before is read again.
        if (!kept.fingerprint || kept.size != bytes.size())
            kept = {.size = bytes.size(), .fingerprint = fingerprintOf(bytes)};
        return *kept.fingerprint;
    }

    static uint64_t fingerprintOf(ByteView bytes) { return std::hash<std::string_view>{}(asText(bytes)); }

private:
    static constexpr size_t kMostKept = 4096;

    struct Kept {
        size_t size = 0;
        std::optional<uint64_t> fingerprint;
    };

    uint64_t edits_ = 0;
    std::unordered_map<uint32_t, Kept> fingerprints_;  ///< By the record's id.
} recordFingerprints;

}  // namespace

std::optional<MediaSource> mediaSourceOf(const MediaRef& ref) {
    // Held media are told apart by their bytes: a record's number, its icon and its size stand for other
    // bytes once a picture was replaced, or in the next course opened.
    if (const std::optional<ByteView> held = ref.heldMedia()) {
        const RecordId record = ref.heldRecord();
        return MediaSource{.size = int64_t(held->size()),
                           .fingerprint = record ? recordFingerprints.of(record, *held)
                                                 : RecordFingerprints::fingerprintOf(*held)};
    }
    const std::optional<FileRef> file = ref.file();
    if (!file || fileRefIsUrl(*file)) return std::nullopt;
    // Where a run finds the file, so that a picture found along the search path is kept as well.
    const std::string path = fileRefGetAbsolutePath(fileLocate(*file).value_or(*file));
    const Result<FileStatus> status = fileStatus(path);
    if (!status || status->isFolder) return std::nullopt;
    return MediaSource{.path = path,
                       .size = status->size,
                       .modified = status->modified,
                       .modifiedNanoseconds = status->modifiedNanoseconds,
                       .identity = status->identity};
}

namespace {

/// An object without a rectangle shows its media at their own size from its corner, moved the least that
/// keeps its edges within the display's coordinates; media too long to be placed leave it as it is.
Rect shownRect(const Rect& object, Size media) {
    if (!object.empty() || media.empty()) return object;
    if (media.width > kLongestPictureSide || media.height > kLongestPictureSide) return object;
    return rectWithinCoordinates(object.topLeft(), media);
}

std::optional<MediaSource> sourceOf(const MediaElement& element) {
    return element.ref() ? mediaSourceOf(*element.ref()) : std::nullopt;
}

class ElementSprites : public PictureSpriteHost {
public:
    PigError drawSprite(Dc dc, const PigEmbedded& sprite, IconId icon, const GraphicStyle& style,
                        PigSpritePass pass) override {
        const Result<MediaElement> element = mediaElemOfSprite(sprite.data, icon, sprite.crop);
        if (element && mediaElemIsPluginMedia(*element)) {
            const Rect rect = mediaElemShownRect(*element, sprite.data, sprite.rect);
            const PluginSpriteUse use{.data = sprite.data, .element = *element, .rect = rect, .style = style};
            // The placeholder stands for a sprite that could not be made; the area of one that fails to
            // draw is left as it was.
            if (!pluginSpriteDraw(dc, use).has_value() && pass == PigSpritePass::Editing)
                drawPlaceholder(dc, rect, style);
            return PigError::None;
        }
        const std::optional<MediaSource> source = element ? sourceOf(*element) : std::nullopt;
        const Dib* image = element ? picture(*element, source) : nullptr;
        if (!image) {
            // Media that are gone show nothing in a run, and where they belong while editing.
            if (pass == PigSpritePass::Editing) drawPlaceholder(dc, sprite.rect, style);
            return PigError::None;
        }
        const MediaPlacement placed =
            element->placement(shownRect(sprite.rect, image->header.pixelSize()), image->header.pixelSize());
        if (const BitmapRendering* rendering = rendered(source, *image, placed, style)) {
            pigBitmapBlitCached(dc, *rendering);
            return PigError::None;
        }
        const std::optional<Dib> mask = maskFor(*image, style.mode);
        return pigDrawBitmap(dc,
                             {.image = *image,
                              .mask = mask ? std::optional<DibView>(*mask) : std::nullopt,
                              .source = placed.source,
                              .destination = placed.destination},
                             style);
    }

    /// While editing, a picture is hit over its whole rectangle, so that it can be picked up wherever it
    /// lies, and so is an opaque one in a run; in a run, one that lets the display show through its white
    /// is hit only where it draws, as a bitmap of a picture is.
    std::optional<bool> hitSprite(const PigEmbedded& sprite, IconId icon, const GraphicStyle& style,
                                  Point point, PigSpritePass pass) override {
        const Result<MediaElement> element = mediaElemOfSprite(sprite.data, icon, sprite.crop);
        if (!element) return std::nullopt;
        if (mediaElemIsPluginMedia(*element)) {
            const PluginSpriteUse use{.data = sprite.data,
                                      .element = *element,
                                      .rect = mediaElemShownRect(*element, sprite.data, sprite.rect),
                                      .style = style};
            // One that could not be made is hit over its rectangle, as its placeholder shows it.
            return pluginSpriteHit(use, point);
        }
        if (pass == PigSpritePass::Editing || style.mode >= DrawMode::Opaque) return std::nullopt;
        const std::optional<MediaSource> source = sourceOf(*element);
        const Dib* image = picture(*element, source);
        if (!image) return std::nullopt;
        const MediaPlacement placed =
            element->placement(shownRect(sprite.rect, image->header.pixelSize()), image->header.pixelSize());
        const std::optional<Dib>& mask = hitMask(source, *image, style.mode);
        return pigHitsBitmapPixels({.image = *image,
                                    .mask = mask ? std::optional<DibView>(*mask) : std::nullopt,
                                    .source = placed.source,
                                    .destination = placed.destination},
                                   style.mode, point);
    }

    Rect spriteRect(const PigEmbedded& sprite, IconId icon) override {
        if (!sprite.rect.empty()) return sprite.rect;
        const Result<MediaElement> element = mediaElemOfSprite(sprite.data, icon, sprite.crop);
        return element ? mediaElemShownRect(*element, sprite.data, sprite.rect) : sprite.rect;
    }

    std::optional<size_t> spriteRecordOffset(ByteView data) override {
        return MediaElement::recordNumberOffset(data);
    }

    /// Imported data go as media held in memory, since their record belongs to the icon's file. Media that
    /// cannot be had so, a record that is gone or a link whose text is, go as none: the number or tag that
    /// names them here would name other media where they are pasted.
    std::optional<Bytes> portableSprite(ByteView data, IconId icon) override {
        Result<MediaElement> element = mediaElemOfSprite(data, icon, {});
        if (!element || !element->ref()) return std::nullopt;
        const bool named = element->ref()->link().exists();
        if (element->state() == MediaRefKind::ImportedData) {
            // Without a link the media stay in memory where they go, as the picture's own.
            std::unique_ptr<MediaRef> held = mediaRefNew(MediaRefKind::PluginRead);
            static_cast<void>(held->open(icon, named ? element->ref()->tag() : PropertyTag{}));
            const Result<Bytes> media = element->ref()->media();
            const Result<std::string> format = element->ref()->formatName();
            const bool portable = media && !failed(held->load(*media, format.valueOr({})));
            element->setRef(portable ? std::move(held) : nullptr);
        } else if (!named) {
            if (!element->isLinked()) return std::nullopt;
            element->setRef(nullptr);
        }
        Result<Bytes> portable = element->write(named && element->ref());
        if (!portable) return std::nullopt;
        return std::move(*portable);
    }

    /// Reading the form stores the link's text under a free tag of the icon; the short form names that tag.
    /// Pictures held in memory go into a record of the icon's file, as imported data again; a plug-in's
    /// media stay where they are.
    std::optional<Bytes> adoptSprite(ByteView data, IconId icon) override {
        const std::optional<std::string> linkText = MediaElement::wholeLinkText(data);
        const bool whole = linkText.has_value();
        // A calculated name that uses what the icon's file lacks is the author's to mend: an unknown variable
        // is offered for creation, another fault explained. Until then the picture keeps its text.
        if (whole && !compilesQuietly(icon, *linkText) && !compilesForAuthor(icon, *linkText))
            return std::nullopt;
        Result<MediaElement> element = mediaElemOfSprite(data, icon, {});
        if (!element) return std::nullopt;
        const bool heldPicture =
            element->state() == MediaRefKind::PluginRead && !mediaElemIsPluginMedia(*element);
        if (!whole && !heldPicture) return std::nullopt;
        if (element->isLinked()) static_cast<void>(iconSetMediaLinked(icon, true));
        if (heldPicture) {
            std::unique_ptr<MediaRef> imported = mediaRefNew(MediaRefKind::ImportedData);
            static_cast<void>(imported->open(icon, element->ref()->tag()));
            const Result<Bytes> media = element->ref()->media();
            const Result<std::string> format = element->ref()->formatName();
            if (!media || failed(imported->load(*media, format.valueOr({})))) return std::nullopt;
            element->setRef(std::move(imported));
        }
        Result<Bytes> own = element->write();
        if (!own) return std::nullopt;
        return std::move(*own);
    }

    /// The element's picture decoded, from a kept copy of its source when there is one.
    const Dib* picture(const MediaElement& element, const std::optional<MediaSource>& source) {
        if (!element.ref()) return nullptr;
        if (!source) return decodeAlone(*element.ref());
        if (bringForward(kept_, [&](const KeptPicture& kept) { return kept.source == *source; }))
            return &kept_.front().image;
        std::optional<Dib> image = decode(*element.ref());
        if (!image) return nullptr;
        kept_.push_front({*source, std::move(*image)});
        keepWithin(kept_, kKeptPictures, kKeptPictureBytes,
                   [](const KeptPicture& kept) { return kept.image.bits.size(); });
        return &kept_.front().image;
    }

    void forget() {
        kept_.clear();
        renderings_.clear();
        alone_.reset();
        hitMask_ = {};
    }

private:
    /// The picture scaled for its place and style; null for media whose source cannot be told apart.
    const BitmapRendering* rendered(const std::optional<MediaSource>& source, const Dib& image,
                                    const MediaPlacement& placed, const GraphicStyle& style) {
        if (!source) return nullptr;
        const RenderingKey key{*source, placed, style.mode, style.fillColor, style.fillBackground};
        if (bringForward(renderings_, [&](const KeptRendering& kept) { return kept.key == key; }))
            return &renderings_.front().rendering;
        const std::optional<Dib> mask = maskFor(image, style.mode);
        const DibView maskView = mask ? DibView(*mask) : DibView();
        std::optional<BitmapRendering> rendering =
            pigBitmapRender(image, mask ? &maskView : nullptr, style, placed.source, placed.destination);
        if (!rendering) return nullptr;
        renderings_.push_front({key, std::move(*rendering)});
        keepWithin(renderings_, kKeptRenderings, kKeptRenderingBytes,
                   [](const KeptRendering& kept) { return kept.rendering.byteCount(); });
        return &renderings_.front().rendering;
    }

    /// The pointer over a picture asks again and again, so the mask of the last one asked is kept.
    const std::optional<Dib>& hitMask(const std::optional<MediaSource>& source, const Dib& image,
                                      DrawMode mode) {
        if (!source || hitMask_.source != source || hitMask_.mode != mode)
            hitMask_ = {source, mode, maskFor(image, mode)};
        return hitMask_.mask;
    }

    /// A picture keeps no mask of its own: matted or transparent, it is made from its white.
    static std::optional<Dib> maskFor(const Dib& image, DrawMode mode) {
        if (mode != DrawMode::Matted && mode != DrawMode::Transparent) return std::nullopt;
        return pigModeMask(image, mode);
    }

    static std::optional<Dib> decode(const MediaRef& ref) {
        const Result<Bytes> bytes = ref.media();
        if (!bytes) return std::nullopt;
        ++decodes;
        const std::optional<DecodedImage> decoded = decodeViewerImage(*bytes);
        if (!decoded) return std::nullopt;
        return dibFromBitmap(decoded->bitmap);
    }

    /// Media whose source cannot be told apart from another (a URL) are decoded each time.
    const Dib* decodeAlone(const MediaRef& ref) {
        alone_ = decode(ref);
        return alone_ ? &*alone_ : nullptr;
    }

    static void drawPlaceholder(Dc dc, const Rect& rect, const GraphicStyle& style) {
        // Of an image's style only its mode and colours are kept.
        const GraphicStyle pen{.mode = style.mode,
                               .fillOn = false,
                               .penOn = true,
                               .penColor = style.fillColor,
                               .penBackground = style.fillBackground};
        const Color background = colorFileBackground();
        const Point last{rect.right - 1, rect.bottom - 1};
        gfxDrawLine(dc, pen, rect.topLeft(), last, background);
        gfxDrawLine(dc, pen, {rect.left, last.y}, {last.x, rect.top}, background);
        gfxDrawRect(dc, pen, rect, background);
    }

    std::list<KeptPicture> kept_;
    std::list<KeptRendering> renderings_;
    std::optional<Dib> alone_;
    KeptHitMask hitMask_;
};

ElementSprites sprites;

}  // namespace

void mediaSpritesStart() { pigSetSpriteHost(&sprites); }

void mediaSpritesEnd() {
    pigSetSpriteHost(nullptr);
    sprites.forget();
    pluginSpritesForget();
}

const Dib* mediaElemPicture(const MediaElement& element) {
    return sprites.picture(element, sourceOf(element));
}

uint64_t mediaPictureDecodes() { return decodes; }

Size mediaElemNaturalSize(const MediaElement& element, ByteView stored) {
    if (mediaElemIsPluginMedia(element))
        return pluginSpriteSize({.data = stored, .element = element}).value_or(Size{});
    const Dib* picture = mediaElemPicture(element);
    return picture ? picture->header.pixelSize() : Size{};
}

Rect mediaElemShownRect(const MediaElement& element, ByteView stored, const Rect& object) {
    if (!object.empty()) return object;
    return shownRect(object, mediaElemNaturalSize(element, stored));
}

MediaInformation mediaElemInformation(const MediaElement& element, ByteView stored) {
    const MediaRef* ref = element.ref();
    if (!ref) return {};
    MediaInformation told{.format = ref->formatName().valueOr(""), .size = ref->mediaSize().valueOr(0)};
    if (mediaElemIsPluginMedia(element)) {
        told.colorDepth =
            pluginSpriteIntProp({.data = stored, .element = element}, SpriteProperty::ColorDepth).valueOr(0);
    } else if (const Dib* picture = mediaElemPicture(element)) {
        told.colorDepth = picture->header.bitCount;
    }
    return told;
}

Result<MediaElement> mediaElemOfSprite(ByteView stored, IconId icon, std::optional<Rect> crop) {
    MediaElement element(icon);
    if (const Error error = element.read(stored); failed(error)) return error;
    element.crop = crop;
    return element;
}

}  // namespace loom
