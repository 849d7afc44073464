/*
 * Tells whether a click touches a picture and whether one part of a picture covers its bounds.
 * Both searches build on `PigReader`, whose walk calls the overrides with the style current at
 * each record; an override returns `Found`, formally an error, to end the walk at the first match.
 * `pigHitTest` and `pigIsOpaque` turn that code back into an answer. Bitmaps may go on to
 * `hasInk`, which looks at the few pixels around the click.
 */
#include "graphics/picture/pig_hit_test.h"

#include "core/rectangles.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/host.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/shapes/hit_test.h"

namespace loom {
namespace {

/// The pixels around a click that count, for an image of full size and for a reduced mask.
constexpr Rect kPixelTolerance{-1, -1, 2, 2};
constexpr Rect kHitMaskTolerance{0, 0, 2, 2};

PigError foundIf(bool found) { return found ? PigError::Found : PigError::None; }

/// Whether any pixel is not white in the part of `source` that is shown in `area` of `destination`. An
/// image that cannot be read counts as all ink.
bool hasInk(const DibView& dib, const Rect& source, const Rect& destination, const Rect& area) {
    // `area` is in picture coordinates, so it is first mapped to the image's pixels. With a source
    // 10 wide shown 100 wide, an area 3 wide comes to about 0.3 of a pixel, which the union below
    // brings up to a whole one.
    Rect tested = rectMapFlip(area, destination, source);
    // An enlarged image may show less than a pixel there.
    tested = tested.united(Rect::at(tested.topLeft(), {1, 1}));
    // Ink in a part of the image that is not shown must not count, and no pixel outside the image
    // may be asked for.
    tested = tested.intersected(source).intersected(dib.header.bounds());
    if (tested.empty()) return false;
    const Bitmap part = dibToBitmap(dib, tested);
    return !part || std::ranges::any_of(part.pixels(), [](Pixel pixel) { return pixel != kWhitePixel; });
}

// Entry 0 becomes white and entry 1 black, so `hasInk` finds ink where the mask has a 1, whatever
// colours the mask came with.
DibView opaqueAsInk(DibView mask) {
    mask.colors = {kWhite, kBlack};
    return mask;
}

// Built anew for each shape, as it refers to the style of the moment. `pen` is set from `style`
// and must stay declared after it; a pen that is off has no size.
struct ShapeHit {
    const Rect& box;
    const GraphicStyle& style;
    Size pen = style.penOn ? style.penSize : Size{};

    bool operator()(const RectShape& shape) const { return hitRectFrame(box, shape.rect, pen, style.fillOn); }
    bool operator()(const RoundRectShape& shape) const { return (*this)(RectShape{shape.rect}); }
    bool operator()(const OvalShape& shape) const { return hitOvalFrame(box, shape.rect, pen, style.fillOn); }
    bool operator()(const ArcShape&) const { return false; }
    bool operator()(const LineShape& line) const {
        const Point shift{(pen.width + 1) / 2, (pen.width + 1) / 2};
        return hitLineSegment(box, line.from + shift, line.to + shift, pen);
    }
    bool operator()(const PolygonShape& polygon) const {
        const std::vector<Point> outline = pigPolygonOutline(polygon.points, style);
        return hitPolygon(box, outline, polygon.rect, pen, style.fillOn).has_value();
    }
};

class HitSearch : public PigReader {
public:
    HitSearch(FileIndex file, Point point, const Rect& box, PigHitText text, IconId icon)
        : PigReader(file), point_(point), box_(box), text_(text), icon_(icon) {}

private:
    PigError onShape(const PigShape& shape) override {
        return foundIf(std::visit(ShapeHit{box_, style()}, shape));
    }

    PigError onEmbedded(const PigEmbedded& embedded) override {
        if (embedded.kind == PigOpcode::Sprite) return foundIf(hitsSprite(embedded));
        const bool tested =
            embedded.kind == PigOpcode::Text ? text_ == PigHitText::Test : embedded.kind == PigOpcode::Ole;
        return tested ? onShape(RectShape{embedded.rect}) : PigError::None;
    }

    PigError onBitmap(const PigBitmapHead& head) override {
        // The modes are compared by their order: from `Alpha` on nothing is hit, from `Opaque` up
        // to there the whole rectangle is, and below that the pixels decide. A bitmap away from
        // the click is never loaded.
        if (style().mode >= DrawMode::Alpha || !hitRectFrame(box_, head.destination, {}, true)) {
            return PigError::None;
        }
        return foundIf(style().mode >= DrawMode::Opaque || hitsPixels(head));
    }

    /// The media decide where they are hit; those that cannot tell are hit over their rectangle.
    bool hitsSprite(const PigEmbedded& stored) const {
        PictureSpriteHost* host = pigSpriteHost();
        if (!host || !icon_) return false;
        PigEmbedded sprite = stored;
        sprite.rect = host->spriteRect(stored, icon_);
        // Outside the rectangle that the host gives, the answer is a definite no, so the fallback
        // to the hit box below is not used.
        const std::optional<bool> said =
            sprite.rect.contains(point_)
                ? host->hitSprite(sprite, icon_, style(), point_, PigSpritePass::Running)
                : false;
        return said.value_or(hitRectFrame(box_, sprite.rect, {}, true));
    }

    /// What cannot be decided is a hit.
    bool hitsPixels(const PigBitmapHead& head) const {
        if (head.hitMask) {
            return hasInk(opaqueAsInk(head.hitMask->mask), head.hitMask->rect, head.destination,
                          kHitMaskTolerance.moved(point_));
        }
        const auto bitmap = load(head);
        return !bitmap || pigHitsBitmapPixels(*bitmap, style().mode, point_);
    }

    Point point_;
    Rect box_;
    PigHitText text_;
    IconId icon_;
};

class CoverSearch : public PigReader {
public:
    explicit CoverSearch(const Rect& bounds) : bounds_(bounds) {}

private:
    PigError onShape(const PigShape& shape) override {
        const bool solid = style().mode == DrawMode::Transparent && style().fillPattern == kSolidPattern;
        const bool hides = style().fillOn && (style().mode == DrawMode::Opaque || solid);
        // The variants are equal only if both hold a rectangle with the same coordinates: an oval
        // in these bounds does not match, nor does a larger rectangle.
        return foundIf(hides && shape == PigShape(RectShape{bounds_}));
    }

    PigError onBitmap(const PigBitmapHead& head) override {
        return foundIf(!head.maskOffset && style().mode == DrawMode::Opaque && head.destination == bounds_);
    }

    Rect bounds_;
};

}  // namespace

bool pigHitsBitmapPixels(const PigBitmap& bitmap, DrawMode mode, Point point) {
    const Rect area = kPixelTolerance.moved(point);
    const bool matted = mode == DrawMode::Matted;
    // A two-coloured image in `Transparent` mode is judged by its own pixels, even if it has a
    // mask.
    const bool keyed = mode == DrawMode::Transparent && !dibHasTwoColors(bitmap.image.header);
    if (bitmap.mask && (matted || keyed)) {
        return hasInk(opaqueAsInk(*bitmap.mask), bitmap.source, bitmap.destination, area);
    }
    return matted || !bitmap.hasColors() || hasInk(bitmap.image, bitmap.source, bitmap.destination, area);
}

PigResult<bool> pigHitTest(ByteView picture, FileIndex file, Point point, const Rect& hitBox, PigHitText text,
                           IconId icon) {
    // The walk ends at the first hit, so damage behind it goes unreported; damage met earlier is
    // returned as the error.
    const PigError result = HitSearch(file, point, hitBox, text, icon).read(picture);
    if (result == PigError::Found || result == PigError::None) return result == PigError::Found;
    return result;
}

bool pigIsOpaque(ByteView picture) {
    return CoverSearch(pigGetBounds(picture)).read(picture) == PigError::Found;
}

}  // namespace loom
