#pragma once

// The image layer under plug-ins' images: images of a depth, graphics contexts that draw on them with a
// colour table, an inverse table and a clip, and one copy by an ink between images, drawing contexts and
// DIBs. The program starts it once and ends it at its end; whoever makes a context, an image or a table
// disposes of it.
//
//     const ImlGc gc = imlGcNew();
//     ImlImage image = imlImageNew(24, 0, 30, 40, kImlImageKind);
//     imlGcSetImage(gc, image);
//     imlWinCopyBits(imlSurfaceOfDc(dc), imlSurfaceOfGc(gc), nullptr, from, to, nullptr, ink, colors, {});

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/base/handle.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/dib_pixels.h"
#include "platform/drawing/region.h"

namespace loom {

using ImlGc = Handle<struct ImlGcTag>;
using ImlImage = Handle<struct ImlImageTag>;
using ImlCTable = Handle<struct ImlCTableTag>;
using ImlITable = Handle<struct ImlITableTag>;

/// The kind `imlImageNew` is asked for by the program: an image of its own pixels.
inline constexpr int32_t kImlImageKind = 2;

/// Starts the layer; true when it is ready. `imlShutDown` ends it and everything it still holds.
bool imlStartUp();
void imlShutDown();
bool imlStarted();
/// The component context that the layer hands to what it calls back.
void imlSetKovContext(intptr_t context);
intptr_t imlKovContext();

// ---- Graphics contexts

ImlGc imlGcNew();
/// Clears the handle.
void imlGcDispose(ImlGc& gc);
/// Keeps the image, tables and clip, which `imlGcPop` puts back; false without a context or a kept state.
bool imlGcPush(ImlGc gc);
bool imlGcPop(ImlGc gc);
/// The null image takes the context's image away.
bool imlGcSetImage(ImlGc gc, ImlImage image);
ImlImage imlGcGetImage(ImlGc gc);
/// Narrows the clip, in the image's coordinates; there is none until it is narrowed.
bool imlGcClipAreaIntersect(ImlGc gc, const Rect& rect);
/// The context keeps the table until another takes its place, also when its handle is disposed of.
bool imlGcSetCTable(ImlGc gc, ImlCTable table);
bool imlGcSetITable(ImlGc gc, ImlITable table);

/// Of a context's image: word 0 width, 1 height, 2 bytes a row, 3 kind, 4 flags, 5 bit depth, 6 colours of
/// its colour table; the others are 0.
using ImlImageInfo = std::array<int32_t, 9>;
std::optional<ImlImageInfo> imlGcGetImageInfo(ImlGc gc);

// ---- Images and tables

/// An image of a depth (1 to 32 bits), white. Null for a size or depth that cannot be.
ImlImage imlImageNew(int32_t depth, int32_t flags, int32_t height, int32_t width, int32_t kind);
void imlImageDispose(ImlImage& image);

/// A colour table of `count` colours (at most 256), all black. Its block, while locked: a 14-byte head
/// whose first 16-bit value is the count, then an 8-byte entry a colour, red, green and blue as 16-bit
/// values from 0 to 65535.
ImlCTable imlCTableNew(int32_t count);
void imlCTableDispose(ImlCTable& table);
inline constexpr size_t kImlCTableHeadSize = 14;
inline constexpr size_t kImlCTableEntrySize = 8;
/// A component byte times this is its 16-bit value in a table: the byte repeated.
inline constexpr int kImlComponentScale = 257;
/// The table's block until it is unlocked; empty for no table.
std::span<uint8_t> imlMemHandleLock(ImlCTable table);
void imlMemHandleUnlock(ImlCTable table);

/// What a drawing on an image of that table's colours looks each colour up in.
ImlITable imlITableNew(ImlCTable table, int32_t flags);
void imlITableDispose(ImlITable& table);

// ---- The copy

enum class ImlSurfaceKind : int32_t { None = 0, Dc = 1, Dib = 2, DcBitmap = 3, Gc = 4 };

/// What the copy reads or draws: a drawing context, a DIB (only read), a context's bitmap or an image
/// through its graphics context.
struct ImlSurface {
    ImlSurfaceKind kind = ImlSurfaceKind::None;
    Dc dc;
    DibPixels dib;
    ImlGc gc;
};
ImlSurface imlSurfaceOfDc(Dc dc, ImlSurfaceKind kind = ImlSurfaceKind::Dc);
ImlSurface imlSurfaceOfGc(ImlGc gc);

/// A colour as red, green, blue and a flag: 1 for those, 0 for an index (in `red`) of the destination's
/// colour table.
struct ImlColor {
    uint8_t red = 0, green = 0, blue = 0, flag = 1;
    friend bool operator==(const ImlColor&, const ImlColor&) = default;
};
inline constexpr ImlColor kImlBlack{0, 0, 0, 1};
inline constexpr ImlColor kImlWhite{255, 255, 255, 1};

/// The layer's inks.
enum class ImlInk : int32_t {
    Copy = 0,
    Inverse = 1,      ///< Each pixel of the source inverted.
    Transparent = 2,  ///< White pixels of the source let the destination show.
    SeeThrough = 4,   ///< The same.
    Paint = 5,        ///< The source or-ed into the destination.
    Erase = 6,        ///< Where the source is black the destination turns white.
    NotErase = 7,     ///< The source's white clears, the rest stays.
    MergePaint = 8,   ///< The inverted source or-ed into the destination.
    And = 9,          ///< The source and-ed into the destination.
    Blend = 10,       ///< The source laid over by the level.
    BlendTransparent = 12,
    Tint = 26,             ///< The source's black becomes the foreground, its white the background.
    TintTransparent = 28,  ///< The same, white letting the destination show.
};

/// The ink record: the ink, its level (256 opaque) and three colours: the background, and for the tints the
/// background and the foreground again.
struct ImlInkRecord {
    ImlInk ink = ImlInk::Copy;
    int32_t level = 256;
    std::array<ImlColor, 3> colors{kImlWhite, kImlWhite, kImlBlack};
};
/// The colours a monochrome source takes for its 0 and 1 bits.
struct ImlColorRecord {
    ImlColor fore = kImlBlack;
    ImlColor back = kImlWhite;
};
/// The corners a quadrilateral copy maps the source rectangle's corners to: top left, top right, bottom
/// right, bottom left.
using ImlQuad = std::array<Point, 4>;

/// Copies `from` of the source to `to` of the destination (or onto the quadrilateral), through the clip in
/// the destination's device coordinates. False when a surface cannot take part (a DIB cannot be drawn on)
/// or a rectangle is empty. `mask` is not used.
bool imlWinCopyBits(const ImlSurface& source, const ImlSurface& destination, const void* mask,
                    const Rect& from, const Rect& to, const ImlQuad* quad, const ImlInkRecord& ink,
                    const ImlColorRecord& colors, const std::optional<Region>& clip);
/// Between the images of two contexts.
bool imlGcBlitImage(ImlGc source, ImlGc destination, const Rect& from, const Rect& to,
                    const ImlInkRecord& ink, const ImlColorRecord& colors);
bool imlGcBlitQuad(ImlGc source, ImlGc destination, const Rect& from, const ImlQuad& to,
                   const ImlInkRecord& ink, const ImlColorRecord& colors);

/// White where a source is white, black elsewhere: with `RasterOp::MergePaint` it whitens what the source
/// covers, so that the source and-ed on it lets the rest show.
Bitmap imlWhiteMask(const Bitmap& source);
/// Draws the source through such a mask: the mask merged, then the source and-ed.
void imlDrawThroughMask(Dc dc, const Rect& to, const Bitmap& source, const Rect& from, const Bitmap& mask);

}  // namespace loom
