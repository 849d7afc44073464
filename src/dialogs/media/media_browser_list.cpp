/*
 * Draws and sorts the list of links, handles its mouse and keyboard, and finds out whether each
 * link leads to a file. The list holds indexes into rows_, so sorting moves list positions and
 * leaves rows_ in place. Verification runs one row at a time as a task, or all at once when the
 * sort needs the states. The editor over a file name cell must end before the selection moves,
 * because its text goes to the selected rows; a refused text keeps it open and stops the action
 * that wanted to end it.
 */
#include "dialogs/media/media_browser_dialog.h"

#include "components/media/media_link.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"
#include "dialogs/icon_row.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "platform/base/scope.h"
#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/system/clock.h"
#include "platform/windows/focus.h"
#include "platform/windows/keys.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/commands/commands.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/title_edit.h"

namespace loom::media_browser {
namespace {

/// The picture of a row's link state; none while it is not verified.
std::optional<Glyph> stateGlyph(LinkState state) {
    switch (state) {
    case LinkState::NotFound: return Glyph::BrokenLink;
    case LinkState::Found: return Glyph::LinkedMark;
    case LinkState::FoundElsewhere: return Glyph::LinkFoundElsewhere;
    case LinkState::Silent: return Glyph::LinkSilent;
    case LinkState::Unverified: break;
    }
    return std::nullopt;
}

}  // namespace

// The headings are dialog items whose ids are the MediaColumn values, and their place sets the
// columns. Their rectangles are in dialog coordinates, so the list's own origin is taken off: a
// heading from 120 to 200 over a list that starts at 20 gives 100 to 180.
Rect BrowserDialog::column(MediaColumn heading, const Rect& row) const {
    const Rect head = dlgGetItemRect(dialog(), int(heading));
    const Point origin = screenToClient(dialog(), clientToScreen(list_, {}));
    return {head.left - origin.x, row.top, head.right - origin.x, row.bottom};
}

std::optional<MediaColumn> BrowserDialog::columnAt(int x) const {
    for (const MediaColumn heading :
         {MediaColumn::Link, MediaColumn::Icon, MediaColumn::Title, MediaColumn::FileName}) {
        const Rect rect = column(heading, {});
        // The right edge is left out, so that a point where two headings meet belongs to one
        // column.
        if (x >= rect.left && x < rect.right) return heading;
    }
    return std::nullopt;
}

Rect BrowserDialog::pictureBand() const {
    const Rect icon = column(MediaColumn::Icon, {0, 0, 0, kRowHeight});
    const Rect picture = iconRowPicture(icon);
    // Half of the spare width is added: a picture 32 wide in a column 60 wide moves by 14.
    return picture.moved({(icon.width() - picture.width()) / 2, 0});
}

void BrowserDialog::drawRow(Dc dc, int index, const ListWindowRow& listed, const Rect& rect) {
    const MediaRow& row = rows_[listed.value];
    clearListRow({.item = kListItem, .position = index, .selected = listed.selected, .dc = dc, .rect = rect});
    const Rect link = column(MediaColumn::Link, rect);
    if (const std::optional<Glyph> glyph = stateGlyph(row.state)) drawGlyphCentered(dc, *glyph, link);
    if (iconIsValid(row.icon))
        mapDrawIconCentered(dc, row.icon, listed.selected, pictureBand().moved(rect.topLeft()).center());
    drawRowText(dc, column(MediaColumn::Title, rect).inflated(-kTextInset, 0), titleGet(row.icon));
    drawRowText(dc, column(MediaColumn::FileName, rect).inflated(-kTextInset, 0), mediaRowText(row));
}

bool BrowserDialog::rowPrecedes(const ListWindowRow& a, const ListWindowRow& b) {
    return mediaRowCompare(rows_[a.value], rows_[b.value], sortKey_) < 0;
}

// Returns true to let the list go on with the press, and false when the press is finished here.
bool BrowserDialog::onListPress(const ListWindowMouse& press) {
    if (!endCellEditor()) {
        refocusCellEditor();
        return false;
    }
    // A field that cannot apply its change keeps the focus, and the press is dropped.
    setFocusWindow(list_);
    if (focusWindow() != list_) return false;
    noteDialogFocus(list_);
    const bool keeps = press.mouse.shift || press.mouse.ctrl;
    // A plain press starts a new selection, and Shift or Ctrl keeps the old one. The right button
    // gets this far too, so it also clears the selection.
    if (!keeps) wlistSelectAll(list_, false);
    if (press.mouse.rightButton) return false;
    const std::optional<MediaColumn> at = columnAt(press.mouse.point.x);
    if (press.index && at == MediaColumn::Icon) {
        // A plain press selects the row; with Shift or Ctrl the press toggles it. Positions start
        // at 1, so an index of 0 means that no row was hit.
        wlistSelect(list_, press.index, !keeps || !wlistIsSelected(list_, press.index));
        fillFields();
        return false;
    }
    if (press.index && at == MediaColumn::FileName) {
        startCellEditor(press.index);
        return false;
    }
    return true;
}

void BrowserDialog::onListMarquee(int first, int last, const Rect& area, const MouseEventRecord&) {
    const Rect band = pictureBand();
    // The drag must cross the icon pictures from side to side to count; merely touching their edge
    // is not enough. Rows are added to the selection and none are removed.
    if (area.left >= band.right || area.right <= band.left) return;
    for (int index = first; index <= last; ++index) wlistSelect(list_, index, true);
    fillFields();
}

// Tab is claimed just while a cell editor is open. Otherwise the empty result leaves the message
// to the list.
std::optional<Answer> BrowserDialog::onListMessage(const Message& message) {
    if (message.id != Msg::Char || !isWindow(cell_.edit) || message.character() != '\t') return std::nullopt;
    nextCell(isKeyDown(VirtualKey::Shift));
    return 0;
}

void BrowserDialog::sortRows() {
    for (const MediaColumn heading :
         {MediaColumn::Link, MediaColumn::Icon, MediaColumn::Title, MediaColumn::FileName})
        showButtonPressed(dlgItem(dialog(), int(heading)), uint16_t(heading) == (sortKey_ & ~kDescending));
    // Sorting by state needs all the states known, or rows would be placed by a state that is
    // about to change. If the author cancels, the list keeps its order.
    if (MediaColumn(sortKey_ & ~kDescending) == MediaColumn::Link && !verifyAll()) return;
    wlistSort(list_);
    // The task counts list positions, which the sort has just given to other rows, so it starts
    // over. Rows already verified cost it nothing.
    nextToVerify_ = 0;
}

bool BrowserDialog::verifyAll() {
    const uint64_t start = tickCount64();
    bool showing = false;
    for (size_t index = 0; index < rows_.size(); ++index) {
        MediaRow& row = rows_[index];
        if (row.state != LinkState::Unverified) continue;
        // The progress box opens after a delay, so that a quick check doesn't flash it. The
        // position is set at once to account for the rows already passed.
        if (!showing && tickCount64() - start > kProgressAfterMs) {
            showing = thermOpen(kSortingText, 0, int(rows_.size()));
            thermSetText(kVerifyingText);
            thermSetPos(int(index));
        }
        row.state = mediaRowVerify(row, timeoutMs_);
        if (!showing) continue;
        thermAdvance();
        if (thermPump()) {
            thermClose();
            // Cancelling keeps the states found so far, so a later run goes on with the rest.
            return false;
        }
    }
    if (showing) thermClose();
    return true;
}

std::vector<size_t> BrowserDialog::selectedRows() const {
    std::vector<size_t> indexes;
    for (const uint32_t value : wlistSelectedValues(list_)) indexes.push_back(value);
    return indexes;
}

// Handles at most one row for each call, so that a slow probe holds up the dialog for one link at
// a time. The task is kept even at the end of the list, because resetting nextToVerify_ is all
// that restarts it.
TaskResult BrowserDialog::verifyNext() {
    if (nextToVerify_ < wlistCount(list_)) {
        MediaRow& row = rowAt(kFirstPosition + nextToVerify_);
        if (row.state == LinkState::Unverified) {
            row.state = mediaRowVerify(row, timeoutMs_);
            wlistInvalidateRow(list_, kFirstPosition + nextToVerify_);
        }
        ++nextToVerify_;
    }
    return TaskResult::Keep;
}

void BrowserDialog::restartVerification() {
    // Edited rows may name another file now, so the selected rows lose their state. The others
    // keep theirs and are passed over.
    for (const size_t index : selectedRows()) rows_[index].state = LinkState::Unverified;
    nextToVerify_ = 0;
    invalidateWindow(list_);
}

void BrowserDialog::scrollIntoView(int index) {
    const int top = wlistTopIndex(list_);
    // At least one row is assumed, so that a very low list still scrolls to the row itself.
    const int visible = std::max(wlistVisibleCount(list_), 1);
    if (index < top) wlistSetTop(list_, index);
    // Makes the row the last visible one: with 10 rows visible from 1, row 15 gives a top of 6,
    // showing 6 to 15.
    if (index >= top + visible) wlistSetTop(list_, index - visible + 1);
}

void BrowserDialog::startCellEditor(int index) {
    scrollIntoView(index);
    wlistSelectAll(list_, false);
    // The edited row must be the whole selection, because endCellEditor() applies the text to the
    // selected rows.
    wlistSelect(list_, index, true);
    fillFields();
    const uint32_t row = wlistGetRow(list_, index)->value;
    // The cell remembers the index into rows_, not the list position, so placeCellEditor() finds
    // the row again after a sort.
    cell_ = {teCreateEdit({}, kCellEditorId, mediaRowText(rows_[row]), kCellEditorLimit,
                          uiFontHandle(UiFont::Label), list_, ControlStyle::FileName),
             row};
    subclassWindow(cell_.edit,
                   [this](const Message& message, const WindowProc& next) { return cellKey(message, next); });
    placeCellEditor();
    setEditSelection(cell_.edit, kWholeEditText);
    setFocusWindow(cell_.edit);
}

void BrowserDialog::placeCellEditor() {
    if (!isWindow(cell_.edit)) return;
    const std::optional<Rect> row = wlistRowRect(list_, wlistFind(list_, cell_.row));
    if (!row) return;
    setWindowRect(cell_.edit, column(MediaColumn::FileName, *row));
    // The editor is created with an empty rectangle, and is shown once it has its place.
    showWindow(cell_.edit);
}

Answer BrowserDialog::cellKey(const Message& message, const WindowProc& next) {
    const VirtualKey key = message.key();
    const bool ownKey = key == VirtualKey::Tab || key == VirtualKey::Enter || key == VirtualKey::Escape;
    // Claims these keys from the dialog, which would otherwise take Tab to move the focus and
    // Enter and Escape to press its default and cancel buttons.
    if (message.id == Msg::GetDialogCode) return next(message) | (ownKey ? raw(DialogCode::WantThisKey) : 0);
    if (message.id == Msg::KeyDown && key == VirtualKey::Escape) {
        closeCellEditor();
        setFocusWindow(list_);
        return 0;
    }
    if (message.id == Msg::KeyDown && key == VirtualKey::Enter) {
        if (endCellEditor()) setFocusWindow(list_);
        return 0;
    }
    // The key press was handled above. Its character is swallowed too, as a single-line edit would
    // beep at it.
    if (message.id == Msg::Char && (key == VirtualKey::Escape || key == VirtualKey::Enter)) return 0;
    if (message.id == Msg::KeyDown && key == VirtualKey::Delete) {
        // With nothing selected, Del takes the character after the caret, as it does in any edit.
        const EditRange selection = editSelection(cell_.edit);
        if (selection.empty()) setEditSelection(cell_.edit, {selection.start, selection.start + 1});
        cmdPost(Command::Clear);
        return 0;
    }
    return next(message);
}

// True means that no editor is open any more. False means that it stays, and the caller must give
// up what it was about to do.
bool BrowserDialog::endCellEditor() {
    if (!isWindow(cell_.edit)) return true;
    // Applying can show an alert or move the focus, which may call this again. The inner call is
    // refused, so the text is not applied twice.
    if (ending_) return false;
    if (!isEditModified(cell_.edit)) {
        closeCellEditor();
        return true;
    }
    std::string text = windowText(cell_.edit);
    const bool expression = strCharEqualEx(text, std::string(1, kMediaLinkExpressionMark));
    // Removes the mark at the length of the character actually typed. "=name" is applied as the
    // expression "name", and "a.png" as a literal.
    if (expression) text.erase(0, strFromCharCode(strCharCode(text)).size());
    const ScopedValue ending(ending_, true);
    if (!applyText(selectedRows(), text, !expression, cell_.edit)) return false;
    closeCellEditor();
    fillFields();
    return true;
}

void BrowserDialog::closeCellEditor() {
    // The handle is cleared first. Moving the focus and destroying the window both send messages,
    // and whatever they call must find no editor open.
    const Window edit = std::exchange(cell_.edit, {});
    if (!isWindow(edit)) return;
    if (focusWindow() == edit) setFocusWindow(list_);
    destroyWindow(edit);
}

void BrowserDialog::refocusCellEditor() {
    if (isWindow(cell_.edit)) setFocusWindow(cell_.edit);
}

void BrowserDialog::nextCell(bool backwards) {
    const int count = wlistCount(list_);
    const int index = wlistFind(list_, cell_.row);
    if (!endCellEditor()) return refocusCellEditor();
    // Positions run from 1 to count and wrap round. With 5 rows, forward from 5 gives (4 + 1) % 5
    // + 1 = 1, and backward from 1 gives (0 + 4) % 5 + 1 = 5. Adding count - 1 instead of taking 1
    // away keeps the remainder from going negative.
    startCellEditor((index - 1 + (backwards ? count - 1 : 1)) % count + 1);
}

}  // namespace loom::media_browser
