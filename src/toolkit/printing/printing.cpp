/*
 * Keeps the running job and the y position of the next line in one shared state. A line of text
 * asks printRoom for its place, which may break the page, draws there and moves the position below
 * itself. Pictures join this flow through printRoom, printPage and printAdvanceTo. Without a job
 * no line is drawn.
 */
#include "toolkit/printing/printing.h"

#include <memory>

#include "platform/drawing/printer.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"

namespace loom {
namespace {

constexpr int kIndentStep = 24;
constexpr int kHeadingGap = 12;
constexpr int kLineGap = 2;

struct PrintingState {
    std::unique_ptr<PrintJob> job;
    int nextLine = 0;
};

PrintingState& state() {
    static PrintingState printing;
    return printing;
}

int lineHeight(UiFont font) { return uiFontGet(font).height + kLineGap; }

void printLine(UiFont font, std::string_view text, int x, int gapAbove) {
    if (!state().job) return;
    const int height = lineHeight(font);
    // Room comes before the page's context is fetched, since a break changes the current page. The
    // gap counts towards the room, but is dropped at the top of a page.
    int top = printRoom(height + gapAbove);
    if (top > 0) top += gapAbove;
    const Dc page = printPage();
    setTextColor(page, kBlack);
    uiFontTextOutTop(page, font, {x, top}, text);
    state().nextLine = top + height;
}

}  // namespace

UiFont printFont(PrintRole role) {
    switch (role) {
    case PrintRole::Heading: return UiFont::PlainBold;
    case PrintRole::Body: return UiFont::Plain;
    case PrintRole::LinkedMapTitle: return UiFont::LinkedLabel;
    case PrintRole::MapTitle: return UiFont::Label;
    }
    return UiFont::Plain;
}

PrintRun::PrintRun(std::string_view title, int pageWidth) {
    // Ends a job that still runs before the new one starts, and puts the next line back to 0.
    printerRelease();
    state().job = PrintJob::start(title, pageWidth);
}

PrintRun::~PrintRun() { printerRelease(); }

PrintRun::operator bool() const { return state().job != nullptr; }

bool PrintRun::finish() {
    if (!state().job) return false;
    const bool printed = state().job->finish();
    state() = {};
    return printed;
}

Size printPageSize() { return state().job ? state().job->pageSize() : Size(); }

Dc printPage() { return state().job ? state().job->page() : Dc(); }

void printNewPage() {
    if (!state().job) return;
    state().job->endPage();
    state().nextLine = 0;
}

int printRoom(int height) {
    // Nothing breaks at the top of a page, so an item taller than the page leaves no blank one
    // behind. On a page 1000 high with the next line at 980, a height of 20 still fits and 21 does
    // not.
    if (state().nextLine > 0 && state().nextLine + height > printPageSize().height) printNewPage();
    return state().nextLine;
}

void printAdvanceTo(int bottom) { state().nextLine = std::max(state().nextLine, bottom); }

void printHeading(std::string_view text) { printLine(printFont(PrintRole::Heading), text, 0, kHeadingGap); }

void printTextLine(std::string_view text, int indent) {
    printLine(printFont(PrintRole::Body), text, indent * kIndentStep, 0);
}

void printFrameRect(Dc dc, const Rect& rect, int lineWidth) {
    const Color color = dcAttributes(dc).textColor;
    // Nested frames, one pixel each: a width of 3 in a 4 by 4 rectangle stops after two, because
    // the third is empty.
    for (int step = 0; step < lineWidth; ++step) {
        const Rect frame = rect.inflated(-step, -step);
        if (frame.empty()) break;
        frameRect(dc, frame, color);
    }
}

void printerRelease() { state() = {}; }

}  // namespace loom
