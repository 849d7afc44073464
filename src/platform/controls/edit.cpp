/*
 * Wraps a Qt edit field as a standard control and translates between the field's QString and the
 * program's bytes. Text passes through toProgram and toField, so offsets, lengths and the limit
 * count bytes of the program's text, with CR LF line ends in a multi-line edit, while the field
 * counts its own positions. Changes in the field arrive at noteChange, which applies the limit,
 * marks the edit modified and reports, unless `quiet_` says that the control itself is at work.
 * The free functions at the end look up the control behind a window and do nothing, or give an
 * empty answer, for other windows.
 */
#include "platform/controls/edit.h"

#include "platform/base/scope.h"
#include "platform/controls/menu.h"
#include "platform/qt/edit_field.h"
#include "platform/qt/standard_control.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"
#include "platform/windows/clipboard.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

constexpr char32_t kFirstNonAscii = 0x80;

struct EditMenuItem {
    EditAction action;
    std::string_view caption;
    bool startsSection = false;
};

// Listed in menu order. The action's value serves as the entry's id, which showContextMenu turns
// back into an action.
constexpr EditMenuItem kEditMenu[] = {
    {EditAction::Undo, "&Undo"},    {EditAction::Cut, "Cu&t", true},
    {EditAction::Copy, "&Copy"},    {EditAction::Paste, "&Paste"},
    {EditAction::Clear, "&Delete"}, {EditAction::SelectAll, "Select &All", true},
};

class EditControl : public StandardControl {
public:
    EditControl(Window window, const ControlSpec& spec)
        : StandardControl(window, spec), field_(makeEditField(spec)) {}

    QWidget* createWidget() override { return field_->widget(); }

    void start() override {
        setReadOnly(has(ControlStyle::ReadOnly));
        load(spec_.text);
        field_->onChange([this] { noteChange(); });
    }

    std::string text() const override { return toProgram(field_->text()); }

    void setText(const std::string& text) override {
        load(text);
        // load() is quiet, so the report has to be made here. A multi-line edit gets none when the
        // program sets its text.
        if (!multiLine()) report(ControlNote::TextChanged);
    }

    DialogCodes dialogCodes(VirtualKey key) const override {
        DialogCodes codes = DialogCode::WantArrows | DialogCode::WantCharacters;
        codes.set(DialogCode::SelectsAll, !multiLine());
        // Without WantReturn, Enter stays with the dialog even in a multi-line edit.
        codes.set(DialogCode::WantThisKey, key == VirtualKey::Enter && has(ControlStyle::WantReturn));
        return codes;
    }

    Answer handle(const Message& message) override {
        switch (message.id) {
        case Msg::LeftDown:
        case Msg::RightDown:
            setFocusWindow(window_);
            // Handlers of the focus change may have destroyed the window, and then nothing more
            // may be done with it. A right press ends here in any case; the menu comes when the
            // button is released.
            if (!isWindow(window_) || message.id == Msg::RightDown) return 0;
            break;
        case Msg::RightUp: showContextMenu(message.point); return 0;
        case Msg::Char:
            if (takeCharacterBeyondCodePage(message)) return 0;
            break;
        case Msg::SetFocus: report(ControlNote::GotFocus); break;
        case Msg::KillFocus: report(ControlNote::LostFocus); break;
        case Msg::SetCursor:
            if (field_->isOverText(screenToClient(window_, cursorPosition()))) break;
            setMouseCursor(standardCursor(StandardCursor::Arrow));
            return 1;
        default: break;
        }
        return StandardControl::handle(message);
    }

    EditRange selection() const {
        const EditRange range = field_->selection();
        const QString all = field_->text();
        // Converts the text before the position and takes its length: in a multi-line "a\nb",
        // position 2 becomes offset 3, because the line end counts as two bytes.
        const auto offset = [&](int position) { return int(toProgram(all.left(position)).size()); };
        return {offset(std::min(range.start, range.end)), offset(std::max(range.start, range.end))};
    }

    void select(EditRange range) {
        const std::string all = text();
        const auto position = [&](int offset) {
            // The reverse of the conversion in selection(): offset 3 of "a\r\nb" becomes position
            // 2. A negative offset means the end of the text, and one beyond the end is cut to it.
            return int(toField(std::string_view(all).substr(0, offset < 0 ? all.size() : offset)).size());
        };
        field_->select({position(range.start), position(range.end)});
    }

    void replaceSelection(std::string_view text) {
        // The limit holds for the user, not for the program, so it is lifted for this one call.
        // The change is still noted as usual, which marks the edit modified and reports it.
        const ScopedValue unlimited(limit, 0);
        field_->replaceSelection(toField(text));
    }

    void setReadOnly(bool readOnly) {
        spec_.style.set(ControlStyle::ReadOnly, readOnly);
        field_->setReadOnly(readOnly);
        QPalette colors = field_->widget()->palette();
        const QPalette usual = QApplication::palette();
        colors.setBrush(QPalette::Base, readOnly ? usual.window() : usual.base());
        colors.setBrush(QPalette::Disabled, QPalette::Base, usual.window());
        field_->widget()->setPalette(colors);
    }

    bool canDo(EditAction action) const {
        const bool writable = !has(ControlStyle::ReadOnly);
        const bool selected = !field_->selection().empty();
        // Keeps the text of a password field off the clipboard, for Cut as well as Copy.
        const bool copyable = selected && !has(ControlStyle::Password);
        switch (action) {
        case EditAction::Undo: return writable && field_->canUndo();
        case EditAction::Cut: return writable && copyable;
        case EditAction::Copy: return copyable;
        case EditAction::Paste: return writable && isClipboardFormatAvailable(ClipboardFormat::Text);
        case EditAction::Clear: return writable && selected;
        case EditAction::SelectAll: return !field_->text().isEmpty();
        }
        return false;
    }

    void perform(EditAction action) {
        // Tested again here, so callers may ask for an action without knowing whether it is
        // possible at the moment.
        if (!canDo(action)) return;
        switch (action) {
        case EditAction::Undo: return field_->undo();
        // Cut is Copy followed by Clear, so the case runs on into the next one.
        case EditAction::Cut: copySelection(); [[fallthrough]];
        case EditAction::Clear: return field_->replaceSelection({});
        case EditAction::Copy: return copySelection();
        case EditAction::Paste: return paste();
        case EditAction::SelectAll: return select(kWholeEditText);
        }
    }

    // In bytes; 0 means no limit.
    int limit = 0;
    bool modified = false;

private:
    bool multiLine() const { return spec_.kind == ControlKind::MultiLineEdit; }

    /// A character that the code page lacks comes typed as "?"; a field of file names takes the character
    /// itself, which it gives back as its alias.
    bool takeCharacterBeyondCodePage(const Message& message) {
        if (!has(ControlStyle::FileName) || has(ControlStyle::ReadOnly)) return false;
        const char32_t unicode = message.keyDetails().unicode;
        const QString typed = QString::fromUcs4(&unicode, 1);
        // ASCII and whatever the code page can express exactly take the ordinary way through the
        // base class.
        if (unicode < kFirstNonAscii || fromUtf8Exact(typed.toStdString())) return false;
        field_->replaceSelection(typed);
        return true;
    }

    std::string toProgram(const QString& text) const {
        const std::string program =
            has(ControlStyle::FileName) ? nameFromField(text.toStdString()) : fromQString(text);
        // Line ends are converted last here and first in toField, so the field itself sees only
        // LF.
        return multiLine() ? convertLineEnds(program, LineEnd::CrLf) : program;
    }

    QString toField(std::string_view text) const {
        const std::string lines = multiLine() ? convertLineEnds(text, LineEnd::Lf) : std::string(text);
        return has(ControlStyle::FileName) ? QString::fromStdString(nameForField(lines)) : toQString(lines);
    }

    void load(std::string_view text) {
        const ScopedValue quiet(quiet_, true);
        field_->setText(toField(text));
        // Measured on the text read back from the field, since the conversion may have changed its
        // length.
        length_ = this->text().size();
        modified = false;
    }

    void noteChange() {
        if (quiet_) return;
        // Text that was already longer than the limit is kept, and only growth is taken back. With
        // a limit of 10 and 15 bytes loaded, typing one more makes 16, of which 1 is dropped.
        if (limit > 0) dropExcess(std::max(size_t(limit), length_));
        length_ = text().size();
        modified = true;
        report(ControlNote::TextChanged);
    }

    /// Takes back the end of what has just been entered.
    void dropExcess(size_t room) {
        const size_t length = text().size();
        if (length <= room) return;
        // Without this, removing the excess would call noteChange again from within itself.
        const ScopedValue quiet(quiet_, true);
        const int caret = selection().end;
        // What was entered ends at the caret, so the excess lies just before it. With a limit of
        // 10, pasting "WXYZ" at offset 2 of "abcdefgh" gives length 12 and caret 6; `keep` is 4,
        // and "YZ" goes.
        const int keep = caret - int(length - room);
        const std::string all = text();
        int boundary = 0;
        // Finds the last character start at or before `keep`, so that neither a CR LF pair nor a
        // two-byte character is split: for one at offsets 3 and 4, a `keep` of 4 gives 3. The
        // minimum step of 1 guarantees that the loop advances.
        for (int at = 0; at <= keep; at += all[at] == '\r' ? 2 : std::max<int>(1, charSizeAt(all, at)))
            boundary = at;
        select({boundary, caret});
        field_->replaceSelection({});
        systemBeep();
    }

    void copySelection() const {
        const EditRange range = selection();
        emptyClipboard(topLevelWindow(window_));
        setClipboardData(ClipboardFormat::Text,
                         copyOf(asBytes(text().substr(range.start, range.end - range.start))));
    }

    void paste() {
        const Bytes data = clipboardData(ClipboardFormat::Text).value_or(Bytes());
        std::string_view text = textBeforeNul(data);
        // A single-line edit takes only the first line: "one\r\ntwo" pastes "one". Unlike
        // replaceSelection, pasting leaves the limit in force.
        if (!multiLine()) text = text.substr(0, text.find_first_of("\r\n"));
        field_->replaceSelection(toField(text));
    }

    void showContextMenu(Point point) {
        const Menu menu = createMenu();
        const ScopeExit destroy([menu] { destroyMenu(menu); });
        for (const EditMenuItem& item : kEditMenu) {
            if (item.startsSection) appendMenuEntry(menu, {});
            appendMenuEntry(
                menu,
                {.id = raw(item.action), .text = std::string(item.caption), .enabled = canDo(item.action)});
        }
        const std::optional<int> choice = trackPopupMenu(menu, clientToScreen(window_, point), window_);
        // The window may have been destroyed while the menu was open.
        if (choice && isWindow(window_)) perform(EditAction(*choice));
    }

    std::unique_ptr<EditField> field_;
    // The length after the last noted change, in bytes of the program's text; noteChange lets the
    // text keep it even above the limit.
    size_t length_ = 0;
    bool quiet_ = false;
};

}  // namespace

StandardControlPtr makeEditControl(Window window, const ControlSpec& spec) {
    return std::make_shared<EditControl>(window, spec);
}

bool isEditControl(Window window) { return controlAs<EditControl>(window) != nullptr; }

EditRange editSelection(Window edit) {
    const auto control = controlAs<EditControl>(edit);
    return control ? control->selection() : EditRange{};
}

void setEditSelection(Window edit, EditRange range) {
    if (const auto control = controlAs<EditControl>(edit)) control->select(range);
}

void replaceEditSelection(Window edit, std::string_view text) {
    if (const auto control = controlAs<EditControl>(edit)) {
        control->replaceSelection(text);
        // Sent only after the replacement is complete, so a receiver finds the new text in place.
        control->sendReports();
    }
}

void setEditLimit(Window edit, int bytes) {
    // Text already in the edit is not shortened; the limit applies from the next change on.
    if (const auto control = controlAs<EditControl>(edit)) control->limit = bytes;
}

void setEditReadOnly(Window edit, bool readOnly) {
    if (const auto control = controlAs<EditControl>(edit)) control->setReadOnly(readOnly);
}

bool isEditReadOnly(Window edit) {
    const auto control = controlAs<EditControl>(edit);
    return control && control->has(ControlStyle::ReadOnly);
}

bool isEditModified(Window edit) {
    const auto control = controlAs<EditControl>(edit);
    return control && control->modified;
}

void setEditModified(Window edit, bool modified) {
    if (const auto control = controlAs<EditControl>(edit)) control->modified = modified;
}

bool canDoEditAction(Window edit, EditAction action) {
    const auto control = controlAs<EditControl>(edit);
    return control && control->canDo(action);
}

void doEditAction(Window edit, EditAction action) {
    if (const auto control = controlAs<EditControl>(edit)) {
        control->perform(action);
        control->sendReports();
    }
}

}  // namespace loom
