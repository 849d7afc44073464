/*
 * Gives single-line and multi-line Qt edits one EditField interface, with makeEditField choosing
 * the class from the spec's kind. Each field makes its own widget and forwards calls to it, giving
 * text with '\n' line ends and a selection whose end is the caret. A selection made backwards
 * therefore has its start after its end, and select takes such a range too. The single-line widget
 * also changes its palette as the focus comes and goes, so that a selection outlives the focus,
 * hidden unless the style keeps it visible.
 */
#include "platform/qt/edit_field.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/qt/standard_control.h"

namespace loom {
namespace {

constexpr int kTabStopCharacters = 4;

/// Qt drops the selection of a line edit that loses the focus; a dialog's handlers rely on it staying.
class SteadyLineEdit : public QLineEdit {
public:
    explicit SteadyLineEdit(bool alwaysShowsSelection) : alwaysShowsSelection_(alwaysShowsSelection) {
        showSelection(false);
    }

protected:
    void focusInEvent(QFocusEvent* event) override {
        showSelection(true);
        QLineEdit::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent*) override {
        showSelection(false);
        // QLineEdit keeps its selection when the reason is a change of active window, so every
        // loss of focus is passed on as one. The real event's reason is dropped.
        QFocusEvent keepsSelection(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QLineEdit::focusOutEvent(&keepsSelection);
    }

private:
    /// Changes no other colour, so that a read-only or disabled field stays grey.
    void showSelection(bool shown) {
        if (alwaysShowsSelection_) return;
        const QPalette usual = QApplication::palette();
        QPalette colors = palette();
        // Hiding only recolours: the highlight turns transparent and selected text takes the
        // normal text colour, while the selection itself stays for selection() to report.
        colors.setBrush(QPalette::Highlight, shown ? usual.highlight() : QBrush(Qt::transparent));
        colors.setBrush(QPalette::HighlightedText, shown ? usual.highlightedText() : usual.text());
        // setBrush without a group sets all groups, so the call above also changed the disabled
        // colour. This puts the disabled text colour back and has to come after it.
        colors.setBrush(QPalette::Disabled, QPalette::HighlightedText,
                        usual.brush(QPalette::Disabled, QPalette::Text));
        setPalette(colors);
    }

    bool alwaysShowsSelection_;
};

class LineField : public EditField {
public:
    explicit LineField(Flags<ControlStyle> style)
        : edit_(new SteadyLineEdit(style.has(ControlStyle::KeepSelection))) {
        // Qt's default limit of 32767 characters would cut longer texts.
        edit_->setMaxLength(INT_MAX);
        edit_->setFrame(!style.has(ControlStyle::Borderless));
        edit_->setAlignment(horizontalAlignment(style) | Qt::AlignVCenter);
        if (style.has(ControlStyle::Password)) edit_->setEchoMode(QLineEdit::Password);
    }

    QWidget* widget() override { return edit_; }
    void onChange(std::function<void()> changed) override {
        QObject::connect(edit_, &QLineEdit::textChanged, std::move(changed));
    }

    QString text() const override { return edit_->text(); }
    void setText(const QString& text) override {
        edit_->setText(text);
        // Qt leaves the caret at the end, which would show the tail of a long text.
        edit_->setCursorPosition(0);
    }
    EditRange selection() const override {
        const int caret = edit_->cursorPosition();
        if (!edit_->hasSelectedText()) return {caret, caret};
        // Qt gives the two ends in text order, so the one that is not the caret is the anchor.
        // With 2 to 5 selected, a caret at 2 gives {5, 2} and a caret at 5 gives {2, 5}.
        return {caret == edit_->selectionStart() ? edit_->selectionEnd() : edit_->selectionStart(), caret};
    }
    void select(EditRange range) override {
        // A negative length selects backwards: {5, 2} becomes setSelection(5, -3), which leaves
        // the caret at 2.
        range.empty() ? edit_->setCursorPosition(range.end)
                      : edit_->setSelection(range.start, range.end - range.start);
    }
    void replaceSelection(const QString& text) override { edit_->insert(text); }
    void setReadOnly(bool readOnly) override { edit_->setReadOnly(readOnly); }
    bool canUndo() const override { return edit_->isUndoAvailable(); }
    void undo() override { edit_->undo(); }
    bool isOverText(Point) const override { return true; }

private:
    QLineEdit* edit_;
};

class MultiLineField : public EditField {
public:
    explicit MultiLineField(Flags<ControlStyle> style) : edit_(new QPlainTextEdit) {
        if (style.has(ControlStyle::NoWrap)) edit_->setLineWrapMode(QPlainTextEdit::NoWrap);
        if (style.has(ControlStyle::Borderless)) edit_->setFrameShape(QFrame::NoFrame);
        // Measured in the font of this moment: digits 7 pixels wide give stops 28 pixels apart.
        edit_->setTabStopDistance(kTabStopCharacters * edit_->fontMetrics().horizontalAdvance('0'));
    }

    QWidget* widget() override { return edit_; }
    void onChange(std::function<void()> changed) override {
        QObject::connect(edit_, &QPlainTextEdit::textChanged, std::move(changed));
    }

    // Qt's plain text would turn no-break spaces into blanks.
    QString text() const override {
        // The raw text separates paragraphs and lines with characters of their own. Each is
        // replaced by exactly one '\n', so cursor positions still match offsets into this string.
        return edit_->document()
            ->toRawText()
            .replace(QChar::ParagraphSeparator, '\n')
            .replace(QChar::LineSeparator, '\n');
    }
    void setText(const QString& text) override { edit_->setPlainText(text); }
    EditRange selection() const override {
        return {edit_->textCursor().anchor(), edit_->textCursor().position()};
    }
    void select(EditRange range) override {
        QTextCursor cursor = edit_->textCursor();
        // The first call moves both ends, the second only the caret. They change a copy of the
        // cursor, which takes effect with setTextCursor.
        cursor.setPosition(range.start);
        cursor.setPosition(range.end, QTextCursor::KeepAnchor);
        edit_->setTextCursor(cursor);
    }
    void replaceSelection(const QString& text) override {
        edit_->insertPlainText(text);
        edit_->ensureCursorVisible();
    }
    void setReadOnly(bool readOnly) override {
        edit_->setReadOnly(readOnly);
        // A read-only QPlainTextEdit can be selected by mouse only, so the keyboard is added. This
        // must follow setReadOnly, which resets the flags.
        if (readOnly)
            edit_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    bool canUndo() const override { return edit_->document()->isUndoAvailable(); }
    void undo() override { edit_->undo(); }
    bool isOverText(Point point) const override {
        // The viewport leaves out the frame and the scroll bars.
        return edit_->viewport()->geometry().contains(toQPoint(point));
    }

private:
    QPlainTextEdit* edit_;
};

}  // namespace

std::unique_ptr<EditField> makeEditField(const ControlSpec& spec) {
    if (spec.kind == ControlKind::MultiLineEdit) return std::make_unique<MultiLineField>(spec.style);
    return std::make_unique<LineField>(spec.style);
}

}  // namespace loom
