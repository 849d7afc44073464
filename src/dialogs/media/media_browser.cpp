#include "dialogs/media/media_dialogs.h"

#include "components/media/media_link.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/host.h"
#include "core/settings/settings.h"
#include "core/text/char_width.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "core/time/timer_tasks.h"
#include "dialogs/icon_row.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/media/media_browser_rows.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/ui_fonts.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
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
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/open_files.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "toolkit/commands/commands.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/dialog/title_edit.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

enum Item {
    kCaptionItem = 3,
    kLiteralItem,
    kExpressionItem,
    kFileItem,
    kPathItem,
    kIconPlaceItem,
    kValueItem,
    kApplyItem,
    kBrowseItem,
    kHelpButton,
    kListItem,
    kDirectionItem = 18,
    kFileLabel = 21,
    kPathLabel = 23,  ///< Also "Value:", beside the value that stands in the folder's place.
    kSeparatorItem = 26,
};

/// The edit over a File Name cell; it is the list's child, not an item of the dialog.
constexpr int kCellEditorId = 99;
constexpr int kCellEditorLimit = 409;

constexpr int kRowHeight = 23;
constexpr int kTextInset = 3;
constexpr int kFirstPosition = 1;
constexpr uint32_t kVerifyIntervalMs = 500;
constexpr std::string_view kUrlSection = "URL";
constexpr std::string_view kTimeoutKey = "URLTimeoutSeconds";
constexpr int32_t kDefaultTimeoutSeconds = 2;
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr std::string_view kWildcard = "*";
constexpr std::string_view kCaptionText = "External links listed for: ";
constexpr std::string_view kFolderSeparators = "/:\\";
constexpr char kFolderSeparator = '\\';
/// A cell's text that starts with it is an expression.
constexpr char kExpressionMark = '=';
constexpr uint64_t kProgressAfterMs = 3000;
constexpr std::string_view kSortingText = "Sorting by link";
constexpr std::string_view kVerifyingText = "Verifying links to external media files";

/// How a change of the dialog's size moves and stretches an item: each is 0 or 1 of the change.
struct Follow {
    int item;
    int right, down, wider, taller;
};
constexpr Follow kFollows[] = {
    {kOkItem, 1, 0, 0, 0},        {kCancelItem, 1, 0, 0, 0},
    {kBrowseItem, 1, 0, 0, 0},    {kApplyItem, 1, 0, 0, 0},
    {kHelpButton, 1, 1, 0, 0},    {kSeparatorItem, 1, 0, 0, 1},
    {kCaptionItem, 0, 0, 1, 0},   {kFileItem, 0, 0, 1, 0},
    {kPathItem, 0, 0, 1, 0},      {kIconPlaceItem, 0, 0, 1, 0},
    {kValueItem, 0, 0, 1, 0},     {kListItem, 0, 0, 1, 1},
    {kDirectionItem, 1, 0, 0, 0}, {int(MediaColumn::FileName), 0, 0, 1, 0},
};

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

bool sameText(std::string_view a, std::string_view b, bool caseMatters) {
    return caseMatters ? a == b : strCompareNoCase(a, b) == 0;
}

class MediaBrowser : public DlgHandler, private ListWindowOwner {
private:
    bool onFill() override {
        list_ = dlgItem(dialog(), kListItem);
        wlistAttach(list_, kRowHeight, *this);
        for (const int radio : {kLiteralItem, kExpressionItem})
            subclassWindow(dlgItem(dialog(), radio), [this](const Message& message, const WindowProc& next) {
                return radioPress(message, next);
            });
        cancelWatch_.emplace(dialog(), kCancelItem);
        rows_ = mediaRowsOf(icon());
        const int32_t seconds = readSettingInt(kUrlSection, kTimeoutKey, kDefaultTimeoutSeconds);
        static_cast<void>(writeSettingInt(kUrlSection, kTimeoutKey, seconds));
        timeoutMs_ = uint32_t(std::max(seconds, 0)) * kMillisecondsPerSecond;
        bmpbutSetArt(dlgItem(dialog(), kDirectionItem), "buttons/sort_ascending");
        const bool isCourse = icon() == topIcon(icon().file());
        dlgSetItemText(dialog(), kCaptionItem,
                       std::string(kCaptionText) +
                           (isCourse ? courseTitle() : fileDisplayName(fileFindIndex(icon().file()))));
        for (size_t index = 0; index < rows_.size(); ++index)
            wlistAdd(list_, {.value = uint32_t(index)}, false);
        sortRows();
        verifyTask_ =
            taskAdd({.callback = [this](TimerTask&) { return verifyNext(); }, .interval = kVerifyIntervalMs});
        if (!rows_.empty()) wlistSelect(list_, kFirstPosition, true);
        fillFields();
        dlgSetFocusItem(dialog(), kFileItem);
        openedSize_ = windowRect(dialog()).size();
        client_ = clientRect(dialog()).size();
        dlgApplyPlacement(dialog());
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        const int item = command.item;
        // The cell editor ends before anything else is done; when it cannot, it keeps the focus.
        const bool acts = command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::GotFocus;
        if (acts && item != kCancelItem && !endCellEditor()) return refocusCellEditor();
        if (command.clicked(kHelpButton)) return helpForWindow(dialog());
        if (command.clicked(kBrowseItem)) return browse();
        if (item >= int(MediaColumn::Link) && item <= int(MediaColumn::FileName) &&
            command.kind == DlgCommandKind::Clicked) {
            sortKey_ = uint16_t(item) | (sortKey_ & kDescending);
            return sortRows();
        }
        if (item == kDirectionItem && command.kind == DlgCommandKind::Clicked) {
            sortKey_ ^= kDescending;
            bmpbutSetArt(dlgItem(dialog(), kDirectionItem),
                         sortKey_ & kDescending ? "buttons/sort_descending" : "buttons/sort_ascending");
            return sortRows();
        }
        if (command.clicked(kLiteralItem) || command.clicked(kExpressionItem)) return chooseMode(item);
        if ((item == kFileItem || item == kPathItem) && !filling_) {
            if (command.kind == DlgCommandKind::Changed) pending_ = true;
            if (command.kind == DlgCommandKind::Changed && item == kFileItem && !literal_) showTypedValue();
            if (command.kind == DlgCommandKind::LostFocus) lastField_ = item;
            // Cancel puts everything back, so leaving a field for it applies nothing.
            if (command.kind == DlgCommandKind::LostFocus && pending_ && !cancelWatch_->held())
                static_cast<void>(apply());
            return;
        }
        DlgHandler::onCommand(command);
    }

    bool onValidate(const DlgCommand& command) override {
        if (command.item != kOkItem) return true;
        if (!endCellEditor()) {
            refocusCellEditor();
            return false;
        }
        return !pending_ || apply();
    }

    void onCancel() override {
        closeCellEditor();
        pending_ = false;
        for (MediaRow& row : rows_) {
            if (!row.saved) continue;
            putBack(row.icon, row.tag, row.savedCode);
            putBack(row.icon, dependencyTagOf(row.tag), row.savedDependencies);
            row.saved = false;
        }
    }

    void onClosing(int) override {
        taskRemove(std::exchange(verifyTask_, TaskId::None));
        cancelWatch_.reset();
        closeCellEditor();
        wlistDetach(list_);
        for (const MediaRow& row : rows_) {
            if (!row.saved) continue;
            iconChanged(row.icon);
            bkrefUpdate(row.icon, row.references);
        }
        if (!isWindowMaximized(dialog())) dlgRememberPlacement(dialog());
    }

    /// With the list focused, Select All takes every row, and the other commands serve the cell editor.
    DlgEditMenuState editMenuState() override {
        if (!listFocused()) return DlgHandler::editMenuState();
        DlgEditMenuState state;
        if (rows_.empty()) return state;
        state.allow(EditAction::SelectAll);
        if (!isWindow(cell_.edit)) return state;
        for (const EditAction action : {EditAction::Cut, EditAction::Copy, EditAction::Paste})
            state.allow(action);
        state.allow(EditAction::Undo, isEditModified(cell_.edit));
        state.allow(EditAction::Clear, canDoEditAction(cell_.edit, EditAction::Clear));
        return state;
    }

    void onEditCommand(EditAction action) override {
        if (!listFocused()) return DlgHandler::onEditCommand(action);
        if (action != EditAction::SelectAll) {
            if (isWindow(cell_.edit)) doEditAction(cell_.edit, action);
            return;
        }
        if (!endCellEditor()) return refocusCellEditor();
        wlistSelectAll(list_, true);
        fillFields();
    }

    /// The list, or the editor of one of its cells.
    bool listFocused() const {
        const Window focus = focusWindow();
        return focus == list_ || (focus && focus == cell_.edit);
    }

    // ---- Size

    /// The opening size is the least; maximised, the dialog fills the workspace below the toolbar.
    void onSizeLimits(SizeLimits& limits) override {
        if (!openedSize_.empty()) limits.minimumSize = openedSize_;
        const Rect workspace = wndWorkspaceRect().inflated(wndFrameInsets(dialog()).left);
        limits.maximizedSize = workspace.size();
        limits.maximizedCorner = workspace.topLeft();
    }

    void onResize(Size client, bool) override {
        if (client_.empty()) return;
        const Size change{client.width - client_.width, client.height - client_.height};
        client_ = client;
        for (const Follow& follow : kFollows) {
            Rect rect = dlgGetItemRect(dialog(), follow.item);
            rect = rect.moved({follow.right * change.width, follow.down * change.height});
            rect.right += follow.wider * change.width;
            rect.bottom += follow.taller * change.height;
            dlgMoveItem(dialog(), follow.item, rect);
        }
        placeCellEditor();
        invalidateWindow(dialog());
    }

    // ---- The list

    /// A column in the list's client coordinates, from its heading.
    Rect column(MediaColumn heading, const Rect& row) const {
        const Rect head = dlgGetItemRect(dialog(), int(heading));
        const Point origin = screenToClient(dialog(), clientToScreen(list_, {}));
        return {head.left - origin.x, row.top, head.right - origin.x, row.bottom};
    }

    std::optional<MediaColumn> columnAt(int x) const {
        for (const MediaColumn heading :
             {MediaColumn::Link, MediaColumn::Icon, MediaColumn::Title, MediaColumn::FileName}) {
            const Rect rect = column(heading, {});
            if (x >= rect.left && x < rect.right) return heading;
        }
        return std::nullopt;
    }

    /// The band of the icon's picture in every row, centred in its column.
    Rect pictureBand() const {
        const Rect icon = column(MediaColumn::Icon, {0, 0, 0, kRowHeight});
        const Rect picture = iconRowPicture(icon);
        return picture.moved({(icon.width() - picture.width()) / 2, 0});
    }

    MediaRow& rowAt(int index) { return rows_[wlistGetRow(list_, index).value_or(ListWindowRow()).value]; }

    void drawRow(Dc dc, int index, const ListWindowRow& listed, const Rect& rect) override {
        const MediaRow& row = rows_[listed.value];
        clearListRow(
            {.item = kListItem, .position = index, .selected = listed.selected, .dc = dc, .rect = rect});
        const Rect link = column(MediaColumn::Link, rect);
        if (const std::optional<Glyph> glyph = stateGlyph(row.state)) drawGlyphCentered(dc, *glyph, link);
        if (iconIsValid(row.icon))
            mapDrawIconCentered(dc, row.icon, listed.selected, pictureBand().moved(rect.topLeft()).center());
        drawRowText(dc, column(MediaColumn::Title, rect).inflated(-kTextInset, 0), titleGet(row.icon));
        drawRowText(dc, column(MediaColumn::FileName, rect).inflated(-kTextInset, 0), mediaRowText(row));
    }

    bool rowPrecedes(const ListWindowRow& a, const ListWindowRow& b) override {
        return mediaRowCompare(rows_[a.value], rows_[b.value], sortKey_) < 0;
    }

    /// A press on a picture selects its row, one on a File Name edits the cell; elsewhere it starts a
    /// rubber band. Shift (or Ctrl) keeps the other rows.
    bool onListPress(const ListWindowMouse& press) override {
        if (!endCellEditor()) {
            refocusCellEditor();
            return false;
        }
        // A field that cannot apply its change keeps the focus, and the press is dropped.
        setFocusWindow(list_);
        if (focusWindow() != list_) return false;
        noteDialogFocus(list_);
        const bool keeps = press.mouse.shift || press.mouse.ctrl;
        if (!keeps) wlistSelectAll(list_, false);
        if (press.mouse.rightButton) return false;
        const std::optional<MediaColumn> at = columnAt(press.mouse.point.x);
        if (press.index && at == MediaColumn::Icon) {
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

    bool maySelectRow(const ListWindowMouse&) override { return false; }

    void onListMarquee(int first, int last, const Rect& area, const MouseEventRecord&) override {
        const Rect band = pictureBand();
        if (area.left >= band.right || area.right <= band.left) return;
        for (int index = first; index <= last; ++index) wlistSelect(list_, index, true);
        fillFields();
    }

    bool onListScroll(ScrollAction, int) override { return endCellEditor(); }

    /// The cell editor sends Tab on to the list.
    std::optional<Answer> onListMessage(const Message& message) override {
        if (message.id != Msg::Char || !isWindow(cell_.edit) || message.character() != '\t')
            return std::nullopt;
        nextCell(isKeyDown(VirtualKey::Shift));
        return 0;
    }

    void sortRows() {
        for (const MediaColumn heading :
             {MediaColumn::Link, MediaColumn::Icon, MediaColumn::Title, MediaColumn::FileName})
            showButtonPressed(dlgItem(dialog(), int(heading)),
                              uint16_t(heading) == (sortKey_ & ~kDescending));
        if (MediaColumn(sortKey_ & ~kDescending) == MediaColumn::Link && !verifyAll()) return;
        wlistSort(list_);
        nextToVerify_ = 0;
    }

    /// Before sorting by link. After 3 seconds a progress dialog shows, whose Cancel stops the sort.
    bool verifyAll() {
        const uint64_t start = tickCount64();
        bool showing = false;
        for (size_t index = 0; index < rows_.size(); ++index) {
            MediaRow& row = rows_[index];
            if (row.state != LinkState::Unverified) continue;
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
                return false;
            }
        }
        if (showing) thermClose();
        return true;
    }

    /// In the order of the list.
    std::vector<size_t> selectedRows() const {
        std::vector<size_t> indexes;
        for (const uint32_t value : wlistSelectedValues(list_)) indexes.push_back(value);
        return indexes;
    }

    TaskResult verifyNext() {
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

    void restartVerification() {
        for (const size_t index : selectedRows()) rows_[index].state = LinkState::Unverified;
        nextToVerify_ = 0;
        invalidateWindow(list_);
    }

    void scrollIntoView(int index) {
        const int top = wlistTopIndex(list_);
        const int visible = std::max(wlistVisibleCount(list_), 1);
        if (index < top) wlistSetTop(list_, index);
        if (index >= top + visible) wlistSetTop(list_, index - visible + 1);
    }

    // ---- The cell editor

    void startCellEditor(int index) {
        scrollIntoView(index);
        wlistSelectAll(list_, false);
        wlistSelect(list_, index, true);
        fillFields();
        const uint32_t row = wlistGetRow(list_, index)->value;
        cell_ = {teCreateEdit({}, kCellEditorId, mediaRowText(rows_[row]), kCellEditorLimit,
                              uiFontHandle(UiFont::Label), list_),
                 row};
        subclassWindow(cell_.edit, [this](const Message& message, const WindowProc& next) {
            return cellKey(message, next);
        });
        placeCellEditor();
        setEditSelection(cell_.edit, kWholeEditText);
        setFocusWindow(cell_.edit);
    }

    void placeCellEditor() {
        if (!isWindow(cell_.edit)) return;
        const std::optional<Rect> row = wlistRowRect(list_, wlistFind(list_, cell_.row));
        if (!row) return;
        setWindowRect(cell_.edit, column(MediaColumn::FileName, *row));
        showWindow(cell_.edit);
    }

    /// Tab, Enter and Esc belong to the editor, not to the dialog; Del goes through the Clear command.
    Answer cellKey(const Message& message, const WindowProc& next) {
        const VirtualKey key = message.key();
        const bool ownKey = key == VirtualKey::Tab || key == VirtualKey::Enter || key == VirtualKey::Escape;
        if (message.id == Msg::GetDialogCode)
            return next(message) | (ownKey ? raw(DialogCode::WantThisKey) : 0);
        if (message.id == Msg::KeyDown && key == VirtualKey::Escape) {
            closeCellEditor();
            setFocusWindow(list_);
            return 0;
        }
        if (message.id == Msg::KeyDown && key == VirtualKey::Enter) {
            if (endCellEditor()) setFocusWindow(list_);
            return 0;
        }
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

    /// Applies a changed text to the selected row; an expression starts with "=".
    bool endCellEditor() {
        if (!isWindow(cell_.edit)) return true;
        if (ending_) return false;
        if (!isEditModified(cell_.edit)) {
            closeCellEditor();
            return true;
        }
        std::string text = windowText(cell_.edit);
        const bool expression = strCharEqualEx(text, std::string(1, kExpressionMark));
        if (expression) text.erase(0, strFromCharCode(strCharCode(text)).size());
        const ScopedValue ending(ending_, true);
        if (!applyText(selectedRows(), text, !expression, cell_.edit)) return false;
        closeCellEditor();
        fillFields();
        return true;
    }

    void closeCellEditor() {
        const Window edit = std::exchange(cell_.edit, {});
        if (!isWindow(edit)) return;
        if (focusWindow() == edit) setFocusWindow(list_);
        destroyWindow(edit);
    }

    void refocusCellEditor() {
        if (isWindow(cell_.edit)) setFocusWindow(cell_.edit);
    }

    /// The next row's cell, or the previous one's, going round.
    void nextCell(bool backwards) {
        const int count = wlistCount(list_);
        const int index = wlistFind(list_, cell_.row);
        if (!endCellEditor()) return refocusCellEditor();
        startCellEditor((index - 1 + (backwards ? count - 1 : 1)) % count + 1);
    }

    // ---- The fields

    /// A press checks the radio at once, so that a field that loses the focus to it applies in its mode.
    Answer radioPress(const Message& message, const WindowProc& next) {
        if (message.id == Msg::LeftDown && isWindowEnabled(message.window)) {
            if (!endCellEditor()) {
                refocusCellEditor();
                return 0;
            }
            chooseMode(windowId(message.window));
        }
        return next(message);
    }

    void chooseMode(int radio) {
        const bool literal = radio == kLiteralItem;
        if (literal == literal_ && dlgGetCheck(dialog(), radio) == CheckState::Checked) return;
        setMode(literal);
        if (!literal) showTypedValue();
        pending_ = true;
    }

    void setMode(bool literal) {
        dlgCheckRadio(dialog(), kLiteralItem, kExpressionItem, literal ? kLiteralItem : kExpressionItem);
        dlgSetItemText(dialog(), kFileLabel, literal ? "&File:" : "&Expression:");
        showPathOrValue(literal);
        dlgEnableItem(dialog(), kPathItem, literal);
        dlgEnableItem(dialog(), kBrowseItem, literal);
        literal_ = literal;
    }

    /// The folder of a literal and the value of an expression take turns in one place.
    void showPathOrValue(bool path) {
        dlgSetItemText(dialog(), kPathLabel, path ? "&Path:" : "Value:");
        dlgShowItem(dialog(), kPathItem, path);
        dlgShowItem(dialog(), kValueItem, !path);
    }

    void setField(int item, std::string_view text) {
        filling_ = true;
        dlgSetItemText(dialog(), item, text);
        filling_ = false;
    }

    void fillFields() {
        const std::vector<size_t> selected = selectedRows();
        if (selected.empty()) return;
        bool allLiteral = true, allExpression = true;
        for (const size_t index : selected) {
            const bool literal = mediaRowIsLiteral(rows_[index]);
            allLiteral = allLiteral && literal;
            allExpression = allExpression && !literal;
        }
        const MediaRow& first = rows_[selected.front()];
        bool differs = false;
        for (const int item : {kFileItem, kPathItem})
            dlgEnableItem(dialog(), item, allLiteral || allExpression);
        if (allLiteral) {
            auto [folder, name] = mediaSplitPath(mediaRowText(first));
            for (const size_t index : selected) {
                const auto [otherFolder, otherName] = mediaSplitPath(mediaRowText(rows_[index]));
                const bool exact = MediaLink(rows_[index].icon, rows_[index].tag).isUrl();
                if (!sameText(folder, otherFolder, exact)) folder = kWildcard, differs = true;
                if (!sameText(name, otherName, exact)) name = kWildcard, differs = true;
            }
            setMode(true);
            setField(kFileItem, name);
            setField(kPathItem, folder);
        } else if (allExpression) {
            std::string source = mediaRowText(first).substr(1);
            for (const size_t index : selected) {
                if (mediaRowText(rows_[index]).substr(1) != source) source = kWildcard, differs = true;
            }
            setMode(false);
            setField(kFileItem, source);
            setField(kPathItem, "");
        } else {
            dlgCheckRadio(dialog(), kLiteralItem, kExpressionItem, 0);
            showPathOrValue(true);
            setField(kFileItem, kWildcard);
            setField(kPathItem, kWildcard);
            dlgEnableItem(dialog(), kBrowseItem, false);
            differs = true;
        }
        dlgSetItemText(dialog(), kIconPlaceItem, differs ? std::string() : iconPlace(first.icon));
        showValue(first);
        pending_ = false;
    }

    /// What the expression being typed gives now, as an expression of the file's top icon.
    void showTypedValue() {
        const IconId context = topIcon(icon().file());
        const std::string source = dlgGetItemText(dialog(), kFileItem);
        const Result<CompiledCode, CompileError> code =
            source.empty() ? Result<CompiledCode, CompileError>(CompileError{})
                           : exprCompile(context, source, {CompileMode::Expression, {}});
        std::string shown;
        if (code) {
            const Evaluation result = exprEvaluate(context, *code, Assignments::Refused);
            if (!failed(result.error)) shown = strEscapeChars(valueToText(result.value), Quotes::Without);
        }
        dlgSetItemText(dialog(), kValueItem, shown);
    }

    void showValue(const MediaRow& row) {
        const std::optional<std::string> value = MediaLink(row.icon, row.tag).pathText();
        dlgSetItemText(dialog(), kValueItem, value ? strEscapeChars(*value, Quotes::Without) : std::string());
    }

    /// The titles of the Map, Framework and Knowledge Object icons around it, from the outermost.
    static std::string iconPlace(IconId icon) {
        std::string place;
        for (IconId parent = iconParent(icon); parent && parent != topIcon(icon.file());
             parent = iconParent(parent)) {
            const IconType type = iconType(parent);
            if (type == IconType::Map || type == IconType::Framework || type == IconType::KnowledgeObject)
                place = titleGet(parent) + ":" + place;
        }
        return place + titleGet(icon);
    }

    /// A folder chosen with "Set Path" changes only the folders; a file chosen names the file.
    void browse() {
        const std::optional<ImportChoice> chosen = impRunDialog(kImportAllKinds, false, false, true);
        if (!chosen) return;
        setMode(true);
        if (chosen->folder) {
            setField(kPathItem, fileRefGetFolder(*chosen->folder));
            if (selectedRows().size() > 1) setField(kFileItem, std::string(kWildcard));
        } else if (!chosen->files.empty()) {
            FileRef relative = chosen->files.front();
            if (const std::optional<FileRef> course = currentCourseFileRef())
                fileRefMakeRelative(relative, *course);
            const auto [folder, name] = mediaSplitPath(fileRefGetPath(relative));
            setField(kPathItem, folder);
            setField(kFileItem, name);
        } else {
            return;
        }
        pending_ = true;
        dlgSetFocusItem(dialog(), lastField_);
    }

    // ---- Applying

    bool apply() {
        if (applying_) return true;
        applying_ = true;
        const bool done = applyFields();
        applying_ = false;
        return done;
    }

    bool applyFields() {
        std::string folder = dlgGetItemText(dialog(), kPathItem);
        const std::string file = dlgGetItemText(dialog(), kFileItem);
        const bool folderEnds = !folder.empty() && kFolderSeparators.find(folder.back()) != std::string::npos;
        if (!folder.empty() && folder != kWildcard && !folderEnds) folder += kFolderSeparator;
        const std::vector<size_t> selected = selectedRows();
        if (selected.empty()) {
            pending_ = false;
            return true;
        }
        const Window field = dlgItem(dialog(), kFileItem);
        if (!literal_) return applyText(selected, file, false, field);
        if (folder != kWildcard && file != kWildcard && !isExtensionPattern(file))
            return applyText(selected, folder + file, true, field);
        if (folder == kWildcard && file == kWildcard) {
            alertShow(Alert::BatchSettingsRefused, BatchSettingsRefusedMessage::BothWildcards);
            return false;
        }
        for (const size_t index : selected) {
            if (!mediaRowIsLiteral(rows_[index])) continue;
            const std::optional<std::string> path = mediaBatchPath(mediaRowText(rows_[index]), folder, file);
            if (path && !applyText({index}, *path, true, field)) return false;
        }
        pending_ = false;
        return true;
    }

    /// Stores the text in each row's link; an empty one takes the link away. An error is shown in `field`,
    /// which holds the text.
    bool applyText(const std::vector<size_t>& indexes, const std::string& text, bool literal, Window field) {
        const std::string source = literal ? strQuote(text) : text;
        for (const size_t index : indexes) {
            MediaRow& row = rows_[index];
            save(row);
            MediaLink link(row.icon, row.tag);
            const Error error = text.empty() ? link.deleteStored() : link.storeText(source);
            if (error == Error::InvalidArgument) {
                alertShow(Alert::ImportError, fileErrorText(error));
                setFocusWindow(field);
                setEditSelection(field, kWholeEditText);
                return false;
            }
            if (failed(error)) {
                alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
                return false;
            }
        }
        pending_ = false;
        restartVerification();
        if (!indexes.empty()) showValue(rows_[indexes.front()]);
        return true;
    }

    static void save(MediaRow& row) {
        if (row.saved) return;
        row.savedCode = iconPropGet(row.icon, row.tag);
        row.savedDependencies = iconPropGet(row.icon, dependencyTagOf(row.tag));
        row.references = iconCollectReferences(row.icon).value_or(ReferenceList());
        row.saved = true;
    }

    static void putBack(IconId icon, PropertyTag tag, const Bytes& saved) {
        static_cast<void>(saved.empty() ? iconPropDelete(icon, tag) : iconPropSet(icon, tag, saved));
    }

    struct CellEditor {
        Window edit;
        uint32_t row = 0;  ///< Of `rows_`.
    };

    Window list_;
    std::vector<MediaRow> rows_;
    CellEditor cell_;
    bool ending_ = false;
    std::optional<ButtonWatch> cancelWatch_;
    /// The least size, and the client size that the items were last placed for.
    Size openedSize_;
    Size client_;
    uint16_t sortKey_ = uint16_t(MediaColumn::Title);
    uint32_t timeoutMs_ = 0;
    TaskId verifyTask_ = TaskId::None;
    int nextToVerify_ = 0;
    bool literal_ = true;
    bool pending_ = false;
    /// The edit that had the focus last, which gets it back after "Browse...".
    int lastField_ = kFileItem;
    bool filling_ = false;
    bool applying_ = false;
};

}  // namespace

void mediaBrowserRegister() { dlgSetHandler<MediaBrowser>(DialogId::MediaBrowser); }

void mediaBrowserOpen(IconId root) {
    if (mediaRowsOf(root).empty()) {
        alertShow(Alert::NoExternalMedia);
        return;
    }
    dlgOpenModeless(DialogId::MediaBrowser, {.userValue = root.bits()});
}

}  // namespace loom
