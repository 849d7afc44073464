/*
 * Draws an icon's picture and what belongs to it: selection plate, type glyph, badges, response
 * symbol and branch arrow. Glyph bounds are relative to `at`, the point of the flowline where the
 * icon hangs, so callers move them there. The order of drawing matters, since later layers cover
 * earlier ones: lines come first, then the picture, then the symbols that clear a space for
 * themselves. `mapDrawIconWithBranch` puts these pieces together into a small picture of one icon
 * with its stretch of flowline.
 */
#include "mapwin/map/icon_picture.h"

#include "components/assets/asset_registry.h"
#include "components/sprites/sprite_assets.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/responses/response_options.h"
#include "graphics/colors/course_colors.h"
#include "mapwin/map/layout.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

// Decides whether the picture is dimmed. A Map or a Framework is judged by the icons in it, other
// types by their own content.
bool looksEmpty(IconId icon) {
    const IconType type = iconType(icon);
    return type == IconType::Map || type == IconType::Framework ? !mapHasIcons(icon) : simIconIsEmpty(icon);
}

bool continuesToNext(IconId icon) {
    return iconIsResponse(icon) && iconGetInfo(icon, sel::kResponseBranching) == ResponseBranching::Continue;
}

/// Behind the picture, which so keeps its colours.
void drawSelectionPlate(Dc dc, const Rect& picture) {
    constexpr int kMargin = 3;
    constexpr Size kCorner{5, 5};
    // Puts back the caller's pen and brush on return.
    const DcSaver saved(dc);
    const Color highlight = systemColor(SystemColor::Highlight);
    setPen(dc, {highlight});
    setBrush(dc, Brush::solid(mixColors(highlight, systemColor(SystemColor::Window), 60)));
    drawRoundRect(dc, picture.inflated(kMargin), kCorner);
}

/// Breaks the lines under the glyph, so that it can be read.
void drawOnClearing(Dc dc, Glyph glyph, Point at) {
    fillRect(dc, glyphBounds(glyph).moved(at).inflated(1), systemColor(SystemColor::Window));
    symdimDrawGlyph(dc, glyph, at);
}

/// Over the middle of the picture, and no more of it than the largest glyph, so that the icon of a type that
/// is long on one side does not cover the flowline around the picture.
void drawTypeGlyph(Dc dc, const Bitmap& glyph, const Rect& picture) {
    const Point middle = picture.center();
    const Size size = glyph.size();
    const Rect placed = Rect::at(middle - Point{size.width / 2, size.height / 2}, size);
    const Rect largest =
        Rect::at(middle - Point{kLargestGlyph / 2, kLargestGlyph / 2}, {kLargestGlyph, kLargestGlyph});
    // Where the glyph is larger than the limit, its middle is shown. Were the limit 32, a glyph 40
    // wide around x = 50 would be placed at 30 and shown from 34, so the copy would start 4 into
    // the bitmap.
    const Rect shown = placed.intersected(largest);
    // Combining with AND lets the icon's colour show through the white of the glyph, while black
    // stays black.
    blit(dc, shown, glyph, shown.topLeft() - placed.topLeft(), RasterOp::SourceAnd);
}

}  // namespace

// The glyph that a Sprite icon's plug-in gives its type, in the middle of the icon's picture; none for a
// type that is not registered, which keeps the picture of Sprite icons.
const Bitmap* spriteTypeGlyph(IconId icon) {
    if (iconType(icon) != IconType::Sprite) return nullptr;
    const AssetType* type = spriteTypeOf(icon);
    // Points into the registered type, which goes on owning the bitmap; the caller must not free
    // it.
    return type && type->glyph ? &*type->glyph : nullptr;
}

void mapDrawIconPicture(Dc dc, IconId icon, bool selected, Point at) {
    const Glyph picture = mapIconPicture(icon);
    // The plate is filled, so it has to be drawn before the picture.
    if (selected) drawSelectionPlate(dc, glyphBounds(picture).moved(at));
    symdimDrawColored(dc, picture, at, {.color = colorOfIcon(icon), .dimmed = looksEmpty(icon)});
    if (const Bitmap* glyph = spriteTypeGlyph(icon))
        drawTypeGlyph(dc, *glyph, glyphBounds(picture).moved(at));
    const IconType type = iconType(icon);
    // A Calc icon gets no badge, since the calculation is its very content.
    if (type != IconType::Calc && iconGetInfo(icon, sel::kHasCalculation))
        symdimDrawGlyph(dc, Glyph::CalcBadge, at);
    const bool hasTexts = type == IconType::Display || type == IconType::Interaction;
    if (hasTexts && iconGetInfo(icon, sel::kTextHoldsReferences))
        symdimDrawGlyph(dc, Glyph::HotTextBadge, at);
}

// Moves the picture up by the middle of its bounds. With bounds from -2 to 30 the middle is 14, so
// a picture centred on y = 100 is drawn with its point at 86. Sideways nothing is moved.
void mapDrawIconCentered(Dc dc, IconId icon, bool selected, Point at) {
    mapDrawIconPicture(dc, icon, selected, at - Point{0, glyphBounds(mapIconPicture(icon)).center().y});
}

void mapDrawResponseSymbol(Dc dc, IconId attached, Point at) {
    if (iconIsResponse(attached)) drawOnClearing(dc, mapResponseSymbol(iconAttachKind(attached)), at);
    if (iconIsDecisionPath(attached)) drawOnClearing(dc, Glyph::DecisionPath, at);
    if (iconIsMediaSync(attached)) drawOnClearing(dc, Glyph::ResponseTime, at);
}

void mapDrawBranchArrow(Dc dc, IconId response, Point at) {
    constexpr int kGapInLine = 2;
    const auto draw = [&](Glyph arrow) {
        const Rect bounds = glyphBounds(arrow).moved(at);
        // Wipes one row of the line, 2 beyond the arrow on both sides, before the arrow is drawn.
        // An arrow from 40 to 50 clears from 38 to 52.
        fillRect(dc, {bounds.left - kGapInLine, at.y, bounds.right + kGapInLine, at.y + 1},
                 systemColor(SystemColor::Window));
        symdimDrawGlyph(dc, arrow, at);
    };
    switch (iconGetInfo(response, sel::kResponseBranching)) {
    case ResponseBranching::TryAgain: return draw(Glyph::TryAgainArrow);
    case ResponseBranching::ExitInteraction: return draw(Glyph::ExitArrow);
    case ResponseBranching::Return: return draw(Glyph::ReturnArrow);
    // Has no arrow at this place; `mapDrawIconWithBranch` shows such a response by the small
    // arrows above its picture.
    case ResponseBranching::Continue: return;
    }
}

void mapDrawIconWithBranch(Dc dc, IconId icon, Point corner) {
    constexpr int kLineStart = 4;
    constexpr int kLineEnd = 36;
    constexpr int kBranchStubLength = 6;
    const bool attached = iconIsAttached(icon);
    // An attached icon hangs lowest, because its response symbol needs room above it. With
    // `corner` at 0, 0 its point is 19, 16, the line above starts at y = 4, and the branch arrow
    // is drawn at y = 34.
    const int top = attached ? 16 : iconType(icon) == IconType::Interaction ? 10 : 12;
    const Point at = corner + Point{19, top};
    const Point end{at.x, corner.y + kLineEnd};

    if (continuesToNext(icon)) {
        symdimDrawGlyph(dc, Glyph::ContinueArrowsSmall,
                        at - Point{0, symdimGlyphHeight(Glyph::ContinueArrowsSmall)});
    } else {
        // The line from above is left out when the icon before this one does not lead on, as after
        // a Navigate icon.
        if (attached || mapInteractionExits(iconPrevSibling(icon))) {
            drawLine(dc, {at.x, corner.y + kLineStart}, at);
            if (!attached) symdimDrawGlyph(dc, Glyph::FlowJoint, at);
        }
        if (mapInteractionExits(icon)) drawLine(dc, {at.x, mapPictureBottom(icon, at)}, end + Point{0, 1});
    }
    mapDrawIconPicture(dc, icon, false, at);
    // A short stub to the right shows that icons are attached, without drawing them.
    if (iconHasChildLists(icon) && iconFirstChild(icon)) {
        const Point stub = at + flowline::kBranchLineStart;
        drawLine(dc, stub, stub + Point{kBranchStubLength, 0});
    }
    // The symbol sits on the parent's branch line, which is as far above an attached icon as
    // `kBranchLineStart.y` says.
    mapDrawResponseSymbol(dc, icon, at - Point{0, flowline::kBranchLineStart.y});
    if (iconIsResponse(icon)) mapDrawBranchArrow(dc, icon, end - Point{0, 2});
}

// Tells whether the flow goes on below the icon. An icon other than an Interaction with responses
// leads on unless it is a Navigate icon.
bool mapInteractionExits(IconId icon) {
    if (iconType(icon) != IconType::Interaction || !iconFirstChild(icon))
        return iconType(icon) != IconType::Navigate;
    // An Interaction leads on when its responses are all perpetual or at least one of them exits.
    // With two ordinary responses that both try again, neither holds, and no line is drawn below
    // it.
    return ansAllPerpetual(icon) || std::ranges::any_of(iconChildren(icon), [](IconId response) {
               return iconGetInfo(response, sel::kResponseBranching) == ResponseBranching::ExitInteraction;
           });
}

}  // namespace loom
