#include "components/media/plugin_sprites.h"

#include <list>
#include <memory>

#include "components/assets/sprite_calls.h"
#include "components/assets/zorb_asset.h"
#include "components/host/asset_properties.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/sprite_callbacks.h"
#include "components/media/media_sprites.h"
#include "core/files/file_ref_disk.h"

namespace loom {
namespace {

/// Sprite objects with an instance at once; a display rarely shows more.
constexpr size_t kKeptSprites = 16;

/// What the sprite callback is told for the runtime object.
constexpr int32_t kNoRuntimeObject = 0;

/// An asset whose media are those of a media element. The viewer services read them into it as they gave
/// it; when it has let go of them and asks again, they are read from the element's.
class ElementAsset final : public ZorbAsset {
public:
    explicit ElementAsset(Bytes media) : media_(std::move(media)) {}
    KovResult loadMediaFromStorage() override { return kovLoadAssetMedia(asset(), media_); }

private:
    Bytes media_;
};

/// What a sprite object of a picture is shown with: its asset, the asset's instance and what it wants.
struct PictureSprite {
    IconId icon;
    Bytes data;
    std::string linkedFile;  ///< The file it was made from, as its link named it then; empty when embedded.
    /// The file or record that its media were read from, as it stood then; none for media that the stored
    /// element holds itself, or at a URL.
    std::optional<MediaSource> source;
    /// Shared with the calls that are in progress, so that a sprite let go of meanwhile outlives them.
    std::shared_ptr<ElementAsset> asset;
    KovPtr<KovSpriteInstance> sprite;
    KovSpriteCaps caps{};
    int32_t id = 0;  ///< Given by the table that keeps it, from 1; 0 while none does.
};

bool wants(const PictureSprite& sprite, uint32_t bit) { return sprite.caps.wants & bit; }

/// A sprite of the table as the calls into its plug-in use it. The plug-in may have the piece draw or erase
/// pictures from any of them, which may let go of the sprite in the table; what is held here stays until the
/// calls are done.
struct HeldSprite {
    std::shared_ptr<ElementAsset> asset;
    KovPtr<KovSpriteInstance> sprite;

    explicit HeldSprite(const PictureSprite& kept)
        : asset(kept.asset), sprite(KovPtr<KovSpriteInstance>::share(kept.sprite.get())) {}
};

/// A plug-in told that its sprite goes may have the piece draw pictures that make new sprites, which may push
/// others out of the table. Those that go while a sprite is told are told in their turn, once: those that
/// go while one of these is told are only let go of, so that a plug-in that makes a sprite whenever one goes
/// cannot keep the table going.
constexpr int kToldRounds = 2;

/// How many tellings of a sprite that goes are in progress, one inside the other.
int tellingDepth = 0;

/// Counts as that many more tellings in progress while it lives.
class TellingRounds {
public:
    explicit TellingRounds(int rounds) : rounds_(rounds) { tellingDepth += rounds_; }
    TellingRounds(const TellingRounds&) = delete;
    TellingRounds& operator=(const TellingRounds&) = delete;
    ~TellingRounds() { tellingDepth -= rounds_; }

private:
    int rounds_;
};

/// The instance is given back to its asset and the asset let go of; nothing is left to draw with.
void release(PictureSprite& sprite) {
    if (sprite.sprite && sprite.asset) {
        if (sprite.id > 0 && wants(sprite, KOV_SPRITE_WANTS_LIFE) && tellingDepth < kToldRounds) {
            const TellingRounds telling(1);
            zorbSpriteEvent(sprite.sprite.get(), KOV_SPRITE_DELETED, {});
        }
        static_cast<void>(sprite.asset->dropSprite(sprite.sprite.get()));
    }
    kovForgetSprite(sprite.sprite.get());
    sprite.sprite.reset();
    sprite.asset.reset();
    sprite.caps = {};
    sprite.id = 0;
}

/// Lets go of sprites that are out of the table already: a plug-in told that its sprite goes may have the
/// piece draw or erase pictures from that call, which changes the table. A later `round` of one letting go
/// takes the sprites that the one before made, and is told as they would be.
void releaseAll(std::list<PictureSprite>& gone, int round = 0) {
    const TellingRounds later(round);
    for (PictureSprite& sprite : gone) release(sprite);
}

/// Emptied before the plug-ins are let go of.
class SpriteTable {
public:
    PictureSprite* find(IconId icon, ByteView data) {
        for (auto kept = kept_.begin(); kept != kept_.end(); ++kept) {
            if (kept->icon != icon || !equal(kept->data, data)) continue;
            kept_.splice(kept_.begin(), kept_, kept);
            return &kept_.front();
        }
        return nullptr;
    }

    /// Takes the sprite, letting go of the one used longest ago when full; 0 when it is refused.
    int32_t add(PictureSprite&& sprite) {
        if (limit_ == 0) return 0;
        trimTo(limit_ - 1);
        sprite.id = ++lastId_;
        kept_.push_front(std::move(sprite));
        return kept_.front().id;
    }

    PictureSprite& newest() { return kept_.front(); }

    /// The sprite that the table took under the id; none once it is let go of.
    PictureSprite* withId(int32_t id) {
        const auto kept = std::ranges::find(kept_, id, &PictureSprite::id);
        return kept == kept_.end() ? nullptr : &*kept;
    }

    void drop(const PictureSprite* sprite) {
        const auto kept =
            std::ranges::find_if(kept_, [&](const PictureSprite& each) { return &each == sprite; });
        if (kept == kept_.end()) return;
        std::list<PictureSprite> gone;
        gone.splice(gone.end(), kept_, kept);
        releaseAll(gone);
    }

    /// Lets go of every sprite, and of those that the plug-ins make meanwhile, as the rounds allow.
    void forget() {
        for (int round = 0; round <= kToldRounds && !kept_.empty(); ++round) {
            std::list<PictureSprite> gone;
            gone.swap(kept_);
            releaseAll(gone, round);
        }
    }

    void forgetIcon(IconId icon) {
        std::list<PictureSprite> gone;
        for (auto kept = kept_.begin(); kept != kept_.end();) {
            const auto next = std::next(kept);
            if (kept->icon == icon) gone.splice(gone.end(), kept_, kept);
            kept = next;
        }
        releaseAll(gone);
    }

    void setLimit(size_t limit) {
        limit_ = limit;
        trimTo(limit_);
    }

    size_t size() const { return kept_.size(); }

private:
    static bool equal(ByteView a, ByteView b) { return std::ranges::equal(a, b); }

    /// Lets go of those used longest ago until at most `most` are kept, also of any that the plug-ins had
    /// made meanwhile, as the rounds allow.
    void trimTo(size_t most) {
        for (int round = 0; round <= kToldRounds && kept_.size() > most; ++round) {
            std::list<PictureSprite> gone;
            while (kept_.size() > most) gone.splice(gone.begin(), kept_, std::prev(kept_.end()));
            releaseAll(gone, round);
        }
    }

    std::list<PictureSprite> kept_;  ///< Used last first.
    size_t limit_ = kKeptSprites;
    int32_t lastId_ = 0;
} table;

/// Play settings other than the usual go to the asset; a refused one fails.
KovResult handPlaySettings(ZorbAsset& asset, const MediaElement& element) {
    const bool refused = (element.playRate != kNormalPlayRate &&
                          failed(spriteSetIntProp(&asset, SpriteProperty::PlayRate, element.playRate))) ||
                         (element.playCount != kPlayOnce &&
                          failed(spriteSetIntProp(&asset, SpriteProperty::PlayCount, element.playCount)));
    return refused ? KOV_E_BAD_ARGUMENT : KOV_OK;
}

/// Holds the asset of the element's media and makes a sprite instance of it, and gives both to the table: the
/// id that the table gave it, 0 on a failure. A refusal there lets go of them again, so that the failure
/// leaves nothing behind.
int32_t attach(PictureSprite& sprite, KovPtr<KovAsset> given, Bytes media, const MediaElement& element) {
    sprite.asset = std::make_shared<ElementAsset>(std::move(media));
    KovResult result = sprite.asset->attach(std::move(given), 0);
    if (result == KOV_OK) result = handPlaySettings(*sprite.asset, element);
    if (result == KOV_OK) result = sprite.asset->newSprite(sprite.sprite);
    if (result == KOV_OK) {
        KovSpriteInstance* raw = sprite.sprite.get();
        result = kovCallPlugin([&] { return raw->vtbl->Capabilities(raw, &sprite.caps); });
    }
    if (result != KOV_OK) {
        release(sprite);
        return 0;
    }
    const int32_t id = table.add(std::move(sprite));
    if (id < 1) {
        release(sprite);
        return 0;
    }
    PictureSprite& kept = table.newest();
    const HeldSprite held(kept);
    const bool toldOfLife = wants(kept, KOV_SPRITE_WANTS_LIFE);
    KovPtr<KovSpriteHost> host;
    KovSpriteInstance* raw = held.sprite.get();
    // It is drawn with its picture and is no runtime object of its own, so that the plug-in's redraw and
    // update requests fail rather than reach another object.
    if (kovNewSpriteCallback(reinterpret_cast<KovUnknown*>(raw), kNoRuntimeObject,
                             reinterpret_cast<KovSpriteHost**>(host.out())) == KOV_OK) {
        kovCallPlugin([&] { return raw->vtbl->SetHost(raw, host.get()); });
    }
    if (toldOfLife) zorbSpriteEvent(raw, KOV_SPRITE_CREATED, {});
    return id;
}

/// The file that a linked element's link names now.
std::string linkedFileOf(const MediaElement& element) {
    if (!element.isLinked()) return {};
    const std::optional<FileRef> file = element.ref()->file();
    if (!file) return {};
    return fileRefIsUrl(*file) ? fileRefGetPath(*file) : fileRefGetAbsolutePath(*file);
}

/// Where the element's media lie beyond its stored form: a linked file written again, or a record that holds
/// other media under the same number, needs a sprite of its new media.
std::optional<MediaSource> sourceBeyond(const MediaElement& element) {
    const MediaRef* ref = element.ref();
    if (!ref || ref->kind() == MediaRefKind::PluginRead) return std::nullopt;
    return mediaSourceOf(*ref);
}

PictureSprite* spriteFor(const PluginSpriteUse& use) {
    const IconId icon = use.element.icon;
    std::string linkedFile = linkedFileOf(use.element);
    std::optional<MediaSource> source = sourceBeyond(use.element);
    if (PictureSprite* kept = table.find(icon, use.data)) {
        if (kept->linkedFile == linkedFile && kept->source == source) return kept;
        table.drop(kept);
    }
    if (!mediaElemIsPluginMedia(use.element)) return nullptr;
    Result<ViewerAsset> given = mediaElemPluginAsset(use.element);
    if (!given) return nullptr;
    Result<Bytes> media = use.element.ref()->media();
    if (!media) return nullptr;
    PictureSprite sprite{.icon = icon,
                         .data = copyOf(use.data),
                         .linkedFile = std::move(linkedFile),
                         .source = std::move(source)};
    const int32_t id = attach(sprite, std::move(given->asset), std::move(*media), use.element);
    // The plug-in, told of its new sprite, may have had the piece let go of it already.
    return id > 0 ? table.withId(id) : nullptr;
}

/// The record that drawing and hit testing hand the plug-in; `source` must outlive it.
KovSpriteDrawInfo drawInfo(const PluginSpriteUse& use, const MediaPlacement& placed, const KovRect& source) {
    KovSpriteDrawInfo info{};
    info.dest = kovRectOf(placed.destination);
    // A picture's sprite draws where its picture is drawn and is told neither a target nor flags.
    info.target = 0;
    info.flags = 0;
    info.ink = pluginSpriteInk(use.style.mode);
    info.foreground = kovGivenColor(use.style.fillColor);
    info.background = kovGivenColor(use.style.fillBackground);
    info.source = &source;
    return info;
}

/// Where the media show in the object's rectangle, by the element's fit: the part of the asset's default
/// rectangle, in its own coordinates, unless the element is cropped.
std::optional<MediaPlacement> placementOf(const HeldSprite& sprite, const PluginSpriteUse& use) {
    Rect media;
    if (sprite.asset->bounds(media) != KOV_OK) return std::nullopt;
    return use.element.placementOfMedia(use.rect, media);
}

}  // namespace

bool mediaElemIsPluginMedia(const MediaElement& element) {
    const MediaRef* ref = element.ref();
    if (!ref) return false;
    std::optional<ViewerListing> reader;
    if (ref->kind() == MediaRefKind::PluginRead || ref->kind() == MediaRefKind::ImportedData) {
        const Result<std::string> format = ref->formatName();
        if (format) reader = viewerPluginReaderOf(*format);
    } else if (const std::optional<FileRef> file = ref->file()) {
        // An address is known by the extension of its path, whatever query follows it.
        reader = viewerPluginReaderFor(fileRefIsUrl(*file) ? mediaUrlFileName(fileRefGetPath(*file))
                                                           : fileRefGetName(*file));
    }
    return reader && reader->category == "Image";
}

Result<ViewerAsset> mediaElemPluginAsset(const MediaElement& element) {
    const MediaRef* ref = element.ref();
    if (!ref) return Error::LibraryNotFound;
    const Result<KovPtr<KovDataObject>> data = ref->viewerData();
    if (!data) return data.error();
    return viewerAssetFor(data->get());
}

std::optional<bool> pluginSpriteDraw(Dc dc, const PluginSpriteUse& use) {
    const PictureSprite* kept = spriteFor(use);
    if (!kept) return std::nullopt;
    const HeldSprite sprite(*kept);
    const std::optional<MediaPlacement> placed = placementOf(sprite, use);
    if (!placed) return std::nullopt;
    const KovRect source = kovRectOf(placed->source);
    const KovSpriteDrawInfo info = drawInfo(use, *placed, source);
    // Told as a Sprite icon's sprite is: running only while the piece runs, not while it is paused.
    const SpriteHostHooks& hooks = spriteHostHooks();
    const KovSpriteEventMode mode = zorbSpriteMode(hooks.running && hooks.running());
    KovPtr<KovGraphics> context;
    if (kovNewDrawContext(dc, {}, context) != KOV_OK) return false;
    KovSpriteInstance* raw = sprite.sprite.get();
    return kovCallPlugin([&] { return raw->vtbl->Draw(raw, &info, &mode, context.get()); }) == KOV_OK;
}

std::optional<bool> pluginSpriteHit(const PluginSpriteUse& use, Point point) {
    if (!use.rect.contains(point)) return false;
    const PictureSprite* kept = spriteFor(use);
    if (!kept) return std::nullopt;
    const HeldSprite sprite(*kept);
    const std::optional<MediaPlacement> placed = placementOf(sprite, use);
    if (!placed) return std::nullopt;
    const KovRect source = kovRectOf(placed->source);
    const KovSpriteDrawInfo info = drawInfo(use, *placed, source);
    int32_t hit = 0;
    KovSpriteInstance* raw = sprite.sprite.get();
    if (kovCallPlugin([&] { return raw->vtbl->HitTest(raw, &info, point.y, point.x, &hit); }) != KOV_OK)
        return false;
    return hit != 0;
}

std::optional<Size> pluginSpriteSize(const PluginSpriteUse& use) {
    const PictureSprite* kept = spriteFor(use);
    if (!kept) return std::nullopt;
    const HeldSprite sprite(*kept);
    Rect media;
    if (sprite.asset->bounds(media) != KOV_OK) return std::nullopt;
    return media.size();
}

Result<int32_t> pluginSpriteIntProp(const PluginSpriteUse& use, SpriteProperty property) {
    const PictureSprite* kept = spriteFor(use);
    if (!kept) return Error::LibraryNotFound;
    const HeldSprite sprite(*kept);
    return spriteGetIntProp(*sprite.asset, property);
}

int32_t pluginSpriteInk(DrawMode mode) {
    // Two modes that only a stored picture names, and that the plug-in draws by its own ink.
    constexpr uint8_t kStoredMode100 = 100;
    constexpr uint8_t kStoredMode101 = 101;
    if (raw(mode) == kStoredMode100) return KOV_INK_PICTURE_MODE_100;
    if (raw(mode) == kStoredMode101) return KOV_INK_PICTURE_MODE_101;
    switch (mode) {
    case DrawMode::Matted: return KOV_INK_MATTE;
    case DrawMode::Transparent: return KOV_INK_TRANSPARENT_ALT;
    case DrawMode::Inverse: return KOV_INK_PICTURE_INVERSE;
    case DrawMode::Erase: return KOV_INK_MERGE_PAINT;
    case DrawMode::Alpha: return KOV_INK_ALPHA;
    case DrawMode::Opaque: return KOV_INK_COPY;
    }
    return KOV_INK_COPY;
}

void pluginSpritesRelease(IconId icon) { table.forgetIcon(icon); }

void pluginSpritesForget() { table.forget(); }

void pluginSpritesSetLimit(size_t limit) { table.setLimit(limit); }

size_t pluginSpritesLive() { return table.size(); }

}  // namespace loom
