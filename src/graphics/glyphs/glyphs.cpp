/*
 * Draws the flowline's pictures from named artwork and answers how callers space them. One table,
 * searched by entryOf, gives each Glyph its artwork's name, hot spot and layout height. The
 * drawing functions turn a GlyphLook or a tint into colour swaps and pass them to drawArt with the
 * artwork's name. Layout comes from the table, but the place of a drawn picture comes from the
 * artwork's own view box, so a change to one does not carry over to the other.
 */
#include "graphics/glyphs/glyphs.h"

#include <algorithm>
#include <string>

#include "platform/drawing/art.h"

namespace loom {
namespace {

struct GlyphEntry {
    Glyph glyph;
    std::string_view art;
    // Read only by the two offset functions, for layout. Drawing does not use it, so a new value
    // here moves no picture.
    Point hotSpot;
    int height;
};

// The rows must stay in ascending order of the numbers in `Glyph`, because entryOf does a binary
// search. A new row goes where its number falls: Script is 100 and comes last, though the enum
// lists it beside Calc (12). The first row also answers for numbers that have no row.
constexpr GlyphEntry kGlyphs[] = {
    {Glyph::FlowStart, "flow_start", {3, 4}, 4},
    {Glyph::FlowEnd, "flow_end", {3, 0}, 4},
    {Glyph::Display, "display", {6, 0}, 16},
    {Glyph::Motion, "motion", {6, 2}, 18},
    {Glyph::Erase, "erase", {6, 0}, 16},
    {Glyph::Interaction, "interaction", {9, 0}, 21},
    {Glyph::DecisionSequential, "decision_sequential", {9, 0}, 20},
    {Glyph::DecisionRandom, "decision_random", {9, 0}, 20},
    {Glyph::DecisionUnused, "decision_unused", {9, 0}, 20},
    {Glyph::DecisionCalculated, "decision_calculated", {9, 0}, 20},
    {Glyph::Map, "map", {9, 0}, 16},
    {Glyph::Wait, "wait", {9, 0}, 18},
    {Glyph::Calc, "calc", {9, 0}, 12},
    {Glyph::Movie, "movie", {9, 0}, 17},
    {Glyph::Sound, "sound", {9, 0}, 16},
    {Glyph::Video, "video", {9, 0}, 16},
    {Glyph::ResponseText, "response_text", {3, 2}, 5},
    {Glyph::ResponseHotSpot, "response_hot_spot", {4, 2}, 5},
    {Glyph::ResponseTarget, "response_target", {3, 2}, 5},
    {Glyph::ResponseMenu, "response_menu", {4, 3}, 8},
    {Glyph::ResponseKey, "response_key", {3, 2}, 6},
    {Glyph::ResponseButton, "response_button", {4, 2}, 5},
    {Glyph::ResponseConditional, "response_conditional", {2, 1}, 3},
    {Glyph::ResponseTime, "response_time", {3, 3}, 7},
    {Glyph::ResponseTries, "response_tries", {2, 2}, 5},
    {Glyph::ResponseHotObject, "response_hot_object", {3, 3}, 7},
    {Glyph::TryAgainArrow, "try_again_arrow", {0, 2}, 4},
    {Glyph::ExitArrow, "exit_arrow", {8, 2}, 4},
    {Glyph::ContinueArrows, "continue_arrows", {3, 2}, 6},
    {Glyph::FlowJoint, "flow_joint", {3, 4}, 4},
    {Glyph::MoreColumns, "more_columns", {0, 0}, 1},
    {Glyph::ReturnArrowhead, "return_arrowhead", {0, 3}, 8},
    {Glyph::LoopJunction, "loop_junction", {2, 5}, 6},
    {Glyph::MoreOnRight, "more_on_right", {0, 0}, 1},
    {Glyph::ReturnArrow, "return_arrow", {3, 2}, 6},
    {Glyph::MoreOnLeft, "more_on_left", {17, 0}, 1},
    {Glyph::PasteHand, "paste_hand", {23, 9}, 16},
    {Glyph::PasteHandBranch, "paste_hand_branch", {17, 13}, 16},
    {Glyph::StartFlag, "start_flag", {23, 14}, 17},
    {Glyph::StopFlag, "stop_flag", {23, 14}, 17},
    {Glyph::NotJudged, "not_judged", {2, 2}, 5},
    {Glyph::JudgedCorrect, "judged_correct", {2, 2}, 5},
    {Glyph::JudgedWrong, "judged_wrong", {2, 0}, 5},
    {Glyph::CalcBadge, "calc_badge", {9, 4}, 31},
    {Glyph::SmoothPoint, "smooth_point", {4, 3}, 8},
    {Glyph::SmoothPointSelected, "smooth_point_selected", {4, 3}, 8},
    {Glyph::SmoothPointOrigin, "smooth_point_origin", {4, 3}, 8},
    {Glyph::SharpPoint, "sharp_point", {4, 2}, 8},
    {Glyph::SharpPointSelected, "sharp_point_selected", {4, 2}, 8},
    {Glyph::SharpPointOrigin, "sharp_point_origin", {4, 2}, 8},
    {Glyph::Clock, "clock", {13, 17}, 30},
    {Glyph::MatchMarkFilled, "match_mark_filled", {3, 3}, 30},
    {Glyph::MatchMarkEmpty, "match_mark_empty", {3, 3}, 30},
    {Glyph::EntryMarker, "entry_marker", {10, 4}, 30},
    {Glyph::BrokenLink, "broken_link", {7, 7}, 8},
    {Glyph::LinkedMark, "linked_mark", {5, 5}, 10},
    {Glyph::ContinueArrowsSmall, "continue_arrows_small", {3, 0}, 5},
    {Glyph::Framework, "framework", {9, 0}, 20},
    {Glyph::NavigatePage, "navigate_page", {9, 0}, 12},
    {Glyph::NavigateNext, "navigate_next", {9, 0}, 12},
    {Glyph::NavigatePrevious, "navigate_previous", {9, 0}, 12},
    {Glyph::NavigateFirst, "navigate_first", {9, 0}, 12},
    {Glyph::NavigateLast, "navigate_last", {9, 0}, 12},
    {Glyph::NavigateExit, "navigate_exit", {9, 0}, 12},
    {Glyph::NavigateBack, "navigate_back", {9, 0}, 12},
    {Glyph::NavigateRecent, "navigate_recent", {9, 0}, 12},
    {Glyph::NavigateSearch, "navigate_search", {9, 0}, 12},
    {Glyph::NavigateCalculated, "navigate_calculated", {9, 0}, 12},
    {Glyph::NavigateUnlinked, "navigate_unlinked", {9, 0}, 12},
    {Glyph::NavigateCallPage, "navigate_call_page", {9, 0}, 12},
    {Glyph::NavigateCallSearch, "navigate_call_search", {9, 0}, 12},
    {Glyph::NavigateCallCalculated, "navigate_call_calculated", {9, 0}, 12},
    {Glyph::HotTextBadge, "hot_text_badge", {0, 4}, 3},
    {Glyph::Sprite, "sprite", {8, 0}, 18},
    {Glyph::DecisionPath, "decision_path", {3, 3}, 7},
    {Glyph::ResponseEvent, "response_event", {2, 3}, 7},
    {Glyph::LinkSilent, "link_silent", {5, 5}, 10},
    {Glyph::LinkFoundElsewhere, "link_elsewhere", {5, 5}, 10},
    {Glyph::KnowledgeObject, "knowledge_object", {9, 0}, 17},
    {Glyph::Script, "script", {9, 0}, 12},
};

// The colours of the artwork that stand for others, and what they become.
constexpr Color kArtPaper = Color::hex(0xFEFEFE);
constexpr Color kArtInk = Color::hex(0x111111);
constexpr Color kArtOutline = Color::hex(0x2B3442);
constexpr Color kSelectedPaper = Color::hex(0x1D3557);
constexpr Color kDimmedInk = Color::hex(0x9AA3AF);
constexpr Color kDimmedSelectedPaper = Color::hex(0x5B6B82);

// Finds the first row whose number is not below the glyph's, then checks for an exact match, since
// the numbers have gaps. For 29 the search stops at FlowJoint (30), which does not match, so the
// FlowStart row is returned. Callers therefore get a valid row for any number.
const GlyphEntry& entryOf(Glyph glyph) {
    const auto found = std::ranges::lower_bound(kGlyphs, glyph, {}, &GlyphEntry::glyph);
    return found != std::end(kGlyphs) && found->glyph == glyph ? *found : kGlyphs[0];
}

std::string artName(Glyph glyph) { return "glyphs/" + std::string(entryOf(glyph).art); }

// The icon's colour goes to the paper, unless the glyph is selected: then the paper takes a
// selection colour and the icon's colour moves to the ink. Selection is tested first, so a glyph
// that is both selected and dimmed differs from a selected one only in its paper.
ArtLook artLook(const GlyphLook& look) {
    const Color color = look.color.plain();
    if (look.selected) {
        return {
            .swaps = {{kArtPaper, look.dimmed ? kDimmedSelectedPaper : kSelectedPaper}, {kArtInk, color}}};
    }
    // The outline is greyed together with the ink; in the other looks it keeps the artwork's
    // colour.
    if (look.dimmed) return {.swaps = {{kArtPaper, color}, {kArtInk, kDimmedInk}, {kArtOutline, kDimmedInk}}};
    return {.swaps = {{kArtPaper, color}}};
}

// The view box counts from the hot spot, so its top left corner is the offset from `at` to where
// the artwork starts. With a view box that begins at (-9, 0), a glyph at (100, 50) is drawn from
// (91, 50).
void draw(Dc dc, Glyph glyph, Point at, const ArtLook& look) {
    drawArt(dc, at + glyphBounds(glyph).topLeft(), artName(glyph), look);
}

}  // namespace

int symdimGlyphOffsetX(Glyph glyph) { return entryOf(glyph).hotSpot.x; }
int symdimGlyphOffsetY(Glyph glyph) { return entryOf(glyph).hotSpot.y; }
int symdimGlyphHeight(Glyph glyph) { return entryOf(glyph).height; }

Rect glyphBounds(Glyph glyph) { return artViewBox(artName(glyph)); }

void symdimDrawGlyph(Dc dc, Glyph glyph, Point at) { symdimDrawColored(dc, glyph, at, {}); }

// Bypasses artLook: the paper becomes white and the outline stays as it is in the artwork.
void symdimDrawTinted(Dc dc, Glyph glyph, Color ink, Point at) {
    draw(dc, glyph, at, {.swaps = {{kArtPaper, kWhite}, {kArtInk, ink.plain()}}});
}

void symdimDrawColored(Dc dc, Glyph glyph, Point at, const GlyphLook& look) {
    draw(dc, glyph, at, artLook(look));
}

// Centres the whole view box and leaves the hot spot out of account. Halves are cut to whole
// pixels: a picture 19 wide at scale 1 starts 9 pixels left of the box's centre.
void drawGlyphCentered(Dc dc, Glyph glyph, const Rect& box, const GlyphLook& look, int scale) {
    const Rect bounds = glyphBounds(glyph);
    ArtLook scaled = artLook(look);
    scaled.size = {bounds.width() * scale, bounds.height() * scale};
    drawArt(dc, box.center() - Point{scaled.size.width / 2, scaled.size.height / 2}, artName(glyph), scaled);
}

Bitmap glyphBitmap(Glyph glyph, const GlyphLook& look) { return artBitmap(artName(glyph), artLook(look)); }

}  // namespace loom
