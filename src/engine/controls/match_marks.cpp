/*
 * Draws a mark beside each hot spot response that asks for one, filled once the response has been
 * selected. One display object serves the whole interaction and remembers only its icon;
 * responses, places and glyphs are looked up at each paint, so a change needs no more than an
 * invalidation.
 */
#include "engine/controls/match_marks.h"

#include "engine/erasing/display_sequence.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/object_layers.h"
#include "engine/responses/response_areas.h"
#include "graphics/glyphs/glyphs.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

constexpr int kMarkIndent = 14;
constexpr int kMarkReach = 12;
// The object's own bounds are of no use, since the marks are scattered, so they are kept out of
// view.
constexpr Rect kOffScreen{-1000, -1000, -1000, -1000};

bool hasMark(IconId response) {
    return iconAttachKind(response) == AttachKind::HotSpot && iconGetInfo(response, sel::kMarkOnMatch);
}

std::vector<IconId> markedResponses(IconId interaction) {
    std::vector<IconId> responses = iconChildren(interaction).toVector();
    std::erase_if(responses, [](IconId response) { return !hasMark(response); });
    return responses;
}

// Centred vertically on the left part of the area: one with left 100, top 50 and bottom 90 has its
// centre at (114, 70) and its mark from (102, 58) to (126, 82).
Rect markRect(IconId response) {
    const Rect area = respAreaGet(response).value_or(Rect());
    const Point center{area.left + kMarkIndent, (area.top + area.bottom) / 2};
    return Rect::between(center, center).inflated(kMarkReach);
}

class MatchMarks : public DisplayObject {
public:
    explicit MatchMarks(IconId interaction = {}) : DisplayObject(kOffScreen), interaction_(interaction) {}

    // Nothing to do, as the marks follow the response areas and not the object's bounds.
    void reshape(const BoundsChange&) override {}
    void repaint() override { invalidate(); }

    // Replaces the inherited invalidation, which would go by the off-screen bounds, with one for
    // each mark.
    void invalidate() override {
        for (const IconId response : markedResponses(interaction_)) invalidateRect(markRect(response));
    }

    void draw(PaintPass& pass) override {
        for (const IconId response : markedResponses(interaction_)) {
            const Rect mark = markRect(response);
            const Glyph glyph =
                exRunEntry(response).timesSelected ? Glyph::MatchMarkFilled : Glyph::MatchMarkEmpty;
            if (pass.clipTo(mark)) symdimDrawTinted(pass.dc, glyph, kBlack, mark.center());
        }
    }

    Error restoreState(ByteReader& in, IconId owner) override {
        // The interaction isn't part of the record; it is taken from the owner, before the base
        // class restores the rest.
        interaction_ = owner;
        return DisplayObject::restoreState(in, owner);
    }

private:
    IconId interaction_;
};

}  // namespace

void exMarksShow(IconId interaction) {
    // With no marked response left, an object from before is removed too.
    if (markedResponses(interaction).empty()) return exMarksRemove(interaction);
    exObjectCreate(std::make_shared<MatchMarks>(interaction), ObjectKind::MatchMarks, interaction,
                   ObjectNumber::MatchMarks, ScreenLayer::Background, 0);
    DisplayObject* marks = exFindObject(interaction, ObjectNumber::MatchMarks);
    if (!marks) return;
    marks->invalidate();
    // The marks take the interaction's own place in the erasing order and its setting against
    // erasure.
    exTrailer(*marks)->sequence = exIconLayerSeq(interaction);
    exTrailer(*marks)->erasable = !iconGetInfo(interaction, sel::kPreventErase);
    exObjectApplyLayer(interaction, ObjectNumber::MatchMarks);
}

void exMarksRemove(IconId interaction) { exObjectErase(interaction, ObjectNumber::MatchMarks); }

void exMarkInvalidate(IconId response) {
    DisplayObject* marks = exFindObject(iconParent(response), ObjectNumber::MatchMarks);
    // The option itself isn't asked for, so the place is painted again even when the mark was just
    // turned off.
    if (marks && iconAttachKind(response) == AttachKind::HotSpot) marks->invalidateRect(markRect(response));
}

void exMarkRemoveFor(IconId response) {
    // Removes the marks of the whole interaction, not just this one; exMarksShow brings back those
    // that remain.
    if (hasMark(response)) exMarksRemove(iconParent(response));
}

DisplayObjectPtr makeBlankMatchMarks() { return std::make_shared<MatchMarks>(); }

}  // namespace loom
