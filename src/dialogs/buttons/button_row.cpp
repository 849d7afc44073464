#include "dialogs/buttons/button_row.h"

#include "buttons/button_drawing.h"
#include "buttons/button_store.h"
#include "core/text/format.h"
#include "platform/drawing/art.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"

namespace loom {
namespace {

constexpr int kMargin = 5;
constexpr int kMarkPitch = 20;
constexpr int kLines = 3;
constexpr Color kRuleColor = Color::rgb(127, 127, 127);

void drawMarks(Dc dc, Point at, const ButtonRecord& button) {
    const std::pair<bool, std::string_view> marks[] = {
        {buttonHasPictureRecord(button), "buttons/has_picture"},
        {button.soundRecord != 0, "buttons/has_sound"},
        {button[ButtonState::Up].owns(ButtonPart::Label), "buttons/has_label"}};
    for (const auto& [present, art] : marks) {
        if (present) drawArt(dc, at, art);
        at.x += kMarkPitch;
    }
}

void drawFacts(Dc dc, const Rect& rect, ButtonId id, const ButtonDefinition& button) {
    const auto line = [&](int number, int left) {
        return Rect{left, rect.top + rect.height() * number / kLines, rect.right, rect.bottom};
    };
    const int middle = rect.center().x;
    drawText(dc, line(0, rect.left), buttonGetName(button.info), {.ellipsis = true});
    drawText(dc, line(1, rect.left),
             fmtPrintf("%s", buttonHasCustomGraphic(button.record) ? "Custom" : "System"));
    drawText(dc, line(1, middle), fmtPrintf(" %7ld bytes", long(buttonDataSize(id))));
    if (button.info.useCount > 0)
        drawText(dc, line(2, rect.left), fmtPrintf("Uses: %d", button.info.useCount));
    drawMarks(dc, line(2, middle).topLeft() + Point{0, 2}, button.record);
}

}  // namespace

void btnDlgDrawItem(const DlgDrawing& row, ButtonId id, std::string_view label) {
    constexpr int kSelectedTintPercent = 18;
    const std::optional<ButtonDefinition> button = buttonGet(id);
    if (!button) return;
    const DcSaver saver(row.dc);
    const Rect& rect = row.rect;
    const Rect preview{rect.left, rect.top, rect.center().x, rect.bottom};
    const Rect facts{preview.right, rect.top, rect.right, rect.bottom};

    // The preview is only tinted, so that labels beside a box stay legible.
    const Color paper = systemColor(SystemColor::Window);
    const Color background = row.selected ? systemColor(SystemColor::Highlight) : paper;
    fillRect(row.dc, preview, mixColors(paper, background, kSelectedTintPercent));
    fillRect(row.dc, facts, background);
    for (const int y : {rect.top, rect.bottom - 1})
        fillRect(row.dc, {rect.left, y, rect.right, y + 1}, kRuleColor);
    fillRect(row.dc, {facts.left, rect.top, facts.left + 1, rect.bottom}, kRuleColor);

    buttonDrawInDialog(row.dc, id, label, preview.inflated(-kMargin));
    uiFontSelect(row.dc, UiFont::Label);
    setTextColor(row.dc, systemColor(row.selected ? SystemColor::HighlightText : SystemColor::WindowText));
    drawFacts(row.dc, facts.inflated(-2 * kMargin, -kMargin), id, *button);
}

}  // namespace loom
