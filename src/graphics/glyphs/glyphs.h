#pragma once

// The small pictures of the flowline: icons, branch symbols, arrows and marks. Each is drawn with its hot
// spot on a point; an icon's hot spot is where the flowline meets its top.

#include <cstdint>

#include "platform/base/color.h"
#include "platform/base/geometry.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

enum class Glyph : uint8_t {
    // Icons.
    Display = 2,
    Motion = 3,
    Erase = 4,
    Interaction = 5,
    DecisionSequential = 6,
    DecisionRandom = 7,
    DecisionUnused = 8,
    DecisionCalculated = 9,
    Map = 10,
    Wait = 11,
    Calc = 12,
    Script = 100,
    Movie = 13,
    Sound = 14,
    Video = 15,
    Framework = 58,
    Sprite = 77,
    KnowledgeObject = 84,

    // Navigate icons. The first ten are in the order of the destination kinds.
    NavigatePage = 59,
    NavigateNext = 60,
    NavigatePrevious = 61,
    NavigateFirst = 62,
    NavigateLast = 63,
    NavigateExit = 64,
    NavigateBack = 65,
    NavigateRecent = 66,
    NavigateSearch = 67,
    NavigateCalculated = 68,
    NavigateUnlinked = 70,
    NavigateCallPage = 71,
    NavigateCallSearch = 72,
    NavigateCallCalculated = 73,

    // The symbols of branches.
    ResponseText = 16,
    ResponseHotSpot = 17,
    ResponseTarget = 18,
    ResponseMenu = 19,
    ResponseKey = 20,
    ResponseButton = 21,
    ResponseConditional = 22,
    ResponseTime = 23,
    ResponseTries = 24,
    ResponseHotObject = 25,
    ResponseEvent = 79,
    DecisionPath = 78,

    // Pieces of the flowline.
    FlowStart = 0,
    FlowEnd = 1,
    TryAgainArrow = 26,
    ExitArrow = 27,
    ContinueArrows = 28,
    FlowJoint = 30,
    MoreColumns = 31,
    ReturnArrowhead = 32,
    LoopJunction = 33,
    MoreOnRight = 34,
    ReturnArrow = 35,
    MoreOnLeft = 36,
    ContinueArrowsSmall = 57,

    // Marks on the flowline and beside icons.
    PasteHand = 37,
    PasteHandBranch = 38,
    StartFlag = 39,
    StopFlag = 40,
    NotJudged = 41,
    JudgedCorrect = 42,
    JudgedWrong = 43,
    CalcBadge = 44,
    HotTextBadge = 74,
    BrokenLink = 55,
    LinkedMark = 56,
    /// A linked file that was found in another place than its link names.
    LinkFoundElsewhere = 81,
    /// An internet address that gave no answer in time.
    LinkSilent = 80,

    // Marks in the presentation window.
    SmoothPoint = 45,
    SmoothPointSelected = 46,
    SmoothPointOrigin = 47,
    SharpPoint = 48,
    SharpPointSelected = 49,
    SharpPointOrigin = 50,
    Clock = 51,
    MatchMarkFilled = 52,
    MatchMarkEmpty = 53,
    EntryMarker = 54,
};

/// The hot spot within the glyph's layout box, and the box's height, by which callers space and centre
/// rows. The picture itself may reach a little further: see `glyphBounds`.
int symdimGlyphOffsetX(Glyph glyph);
int symdimGlyphOffsetY(Glyph glyph);
int symdimGlyphHeight(Glyph glyph);

/// The pixels that the glyph covers when its hot spot is at (0, 0).
Rect glyphBounds(Glyph glyph);

struct GlyphLook {
    /// The icon's colour, which fills the glyph.
    Color color = kWhite;
    bool selected = false;
    /// Greyed, for an icon without content.
    bool dimmed = false;
};

void symdimDrawGlyph(Dc dc, Glyph glyph, Point at);
/// With its ink in a colour.
void symdimDrawTinted(Dc dc, Glyph glyph, Color ink, Point at);
void symdimDrawColored(Dc dc, Glyph glyph, Point at, const GlyphLook& look);

/// Centres the picture in a box, `scale` times its size: for palettes, lists and the heads of dialogs.
void drawGlyphCentered(Dc dc, Glyph glyph, const Rect& box, const GlyphLook& look = {}, int scale = 1);

/// The picture with alpha, as large as `glyphBounds`, to make a cursor of. It is shared: do not draw on it.
Bitmap glyphBitmap(Glyph glyph, const GlyphLook& look = {});

}  // namespace loom
