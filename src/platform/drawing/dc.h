#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/base/geometry.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"
#include "platform/drawing/font.h"
#include "platform/drawing/palette.h"
#include "platform/drawing/pen_brush.h"
#include "platform/drawing/raster_op.h"
#include "platform/drawing/region.h"

namespace loom {

/// Whether character cells and the gaps of hatches and broken lines get the background colour.
enum class BackgroundMode : uint8_t { Opaque, Transparent };
enum class FillRule : uint8_t { EvenOdd, Winding };
/// Which point of a text the position given to `textOut` is.
enum class TextAnchorX : uint8_t { Left, Center, Right };
enum class TextAnchorY : uint8_t { Top, Baseline, Bottom };

/// Turns logical coordinates, which all drawing calls take, into the device's pixels:
/// device = (logical - windowOrigin) * viewportExtent / windowExtent + viewportOrigin.
struct Mapping {
    Point windowOrigin{};
    Point viewportOrigin{};
    Size windowExtent{1, 1};
    Size viewportExtent{1, 1};

    bool scales() const { return windowExtent != viewportExtent; }
    Point toDevice(Point logical) const;
    Point toLogical(Point device) const;
    Rect toDevice(const Rect& logical) const;
    Rect toLogical(const Rect& device) const;
};

/// The tools and modes of a context, with the values that a new one has.
struct DcAttributes {
    Pen pen;
    Brush brush = Brush::solid(kWhite);
    Point brushOrigin{};  ///< in device coordinates
    Mix mix = Mix::Copy;
    FillRule fillRule = FillRule::EvenOdd;
    StretchMode stretchMode = StretchMode::KeepBlack;
    Color textColor = kBlack;
    Color backgroundColor = kWhite;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    Font font;
    TextAnchorX textAnchorX = TextAnchorX::Left;
    TextAnchorY textAnchorY = TextAnchorY::Top;
    int characterExtra = 0;  ///< added to the advance of every character
    bool smoothText = true;
    Palette palette;
    Mapping mapping;
};

/// Owns a context and stands for it in drawing calls.
class OwnedDc {
public:
    OwnedDc() = default;
    /// Takes over a context.
    explicit OwnedDc(Dc dc) : dc_(dc) {}
    /// A context that draws on a bitmap. Without a bitmap it can still measure text.
    explicit OwnedDc(Bitmap bitmap);
    OwnedDc(OwnedDc&& other) noexcept : dc_(std::exchange(other.dc_, {})) {}
    OwnedDc& operator=(OwnedDc other) noexcept {
        std::swap(dc_, other.dc_);
        return *this;
    }
    ~OwnedDc();

    Dc get() const { return dc_; }
    operator Dc() const { return dc_; }  // NOLINT(google-explicit-constructor)

private:
    Dc dc_;
};

/// Puts a context's attributes and clip region back as they were when the scope ends.
class DcSaver {
public:
    explicit DcSaver(Dc dc);
    DcSaver(const DcSaver&) = delete;
    DcSaver& operator=(const DcSaver&) = delete;
    ~DcSaver();

private:
    Dc dc_;
    DcAttributes attributes_;
    std::optional<Region> clip_;
};

bool dcExists(Dc dc);
/// The bitmap that a context draws on: for a window, its retained image.
Bitmap dcBitmap(Dc dc);

/// The attributes of a context, to read; those of a new one when there is no such context.
const DcAttributes& dcAttributes(Dc dc);

void setPen(Dc dc, const Pen& pen);
void setBrush(Dc dc, const Brush& brush);
void setBrushOrigin(Dc dc, Point origin);
void setMix(Dc dc, Mix mix);
void setFillRule(Dc dc, FillRule rule);
void setStretchMode(Dc dc, StretchMode mode);
void setTextColor(Dc dc, Color color);
void setBackgroundColor(Dc dc, Color color);
void setBackgroundMode(Dc dc, BackgroundMode mode);
void setFont(Dc dc, Font font);
void setTextAnchor(Dc dc, TextAnchorX x, TextAnchorY y);
void setCharacterExtra(Dc dc, int pixels);
/// Text on a monochrome bitmap is never smoothed.
void setTextSmoothing(Dc dc, bool smooth);
void setPalette(Dc dc, Palette palette);

/// A mapping with an extent of 0 is refused.
void setMapping(Dc dc, const Mapping& mapping);
/// The logical point that is shown at the viewport origin.
Point dcGetWindowOrg(Dc dc);
void dcSetWindowOrg(Dc dc, Point origin);
void dcOffsetWindowOrg(Dc dc, Point delta);

/// The colour that drawing with `color` really gives on this context.
Color nearestColor(Dc dc, Color color);

// Clipping. A region is in device coordinates, a rectangle in logical ones. The changing calls
// answer whether anything can still be drawn.

/// Replaces the clip region; `std::nullopt` removes it.
bool setClipRegion(Dc dc, std::optional<Region> region);
std::optional<Region> clipRegion(Dc dc);
bool intersectClipRect(Dc dc, const Rect& rect);
bool intersectClipRegion(Dc dc, const Region& region);
bool excludeClipRect(Dc dc, const Rect& rect);
/// The smallest rectangle around everything that can be drawn on.
Rect clipBounds(Dc dc);
bool isRectVisible(Dc dc, const Rect& rect);

}  // namespace loom
