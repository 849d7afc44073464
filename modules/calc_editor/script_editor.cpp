/*
 * Keeps a script with bare LF inside the editor and turns line ends to and from CR LF at its
 * border, in setScript and script. Each cursor move looks along the current line for a bracket
 * pair and marks it with extra selections, which lie over the highlighter's colours and leave the
 * text alone. The style is held here for those marks and handed to the highlighter for the words.
 */
#include "script_editor.h"

#include <QTextBlock>

namespace calc_editor {
namespace {

constexpr QChar kHostLineEnd = u'\r';
constexpr QChar kEditorLineEnd = u'\n';
const QString kOpening = "([{";
const QString kClosing = ")]}";

/// Where the bracket that matches the one at `at` stands, counting nested pairs; -1 without one.
int matchingBracket(const QString& text, int at) {
    const qsizetype open = kOpening.indexOf(text[at]);
    const qsizetype close = kClosing.indexOf(text[at]);
    if (open < 0 && close < 0) return -1;
    const QChar self = text[at];
    const QChar partner = open >= 0 ? kClosing[open] : kOpening[close];
    const int step = open >= 0 ? 1 : -1;
    int depth = 0;
    // The walk begins on the bracket itself, so depth is 1 before a partner can lower it. In
    // "(a(b))" from 0, depth is 2 at index 2, 1 at 4 and 0 at 5, which is returned. Brackets of
    // the other kinds are passed over.
    for (int i = at; i >= 0 && i < text.size(); i += step) {
        if (text[i] == self) ++depth;
        if (text[i] == partner && --depth == 0) return i;
    }
    return -1;
}

}  // namespace

// style_ is declared before highlighter_, so it is already read when the highlighter takes its
// colours from it. The document is the highlighter's parent and deletes it.
ScriptEditor::ScriptEditor(QWidget* parent, const QString& settingsPath)
    : QPlainTextEdit(parent), style_(EditorStyle::read(settingsPath)),
      highlighter_(new ScriptHighlighter(document(), Vocabulary::read(settingsPath), style_)) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFrameShape(QFrame::NoFrame);
    setFont(style_.font);
    setTabChangesFocus(false);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] { showMatchingBracket(); });
}

QString ScriptEditor::script() const {
    QString text = toPlainText();
    text.replace(kEditorLineEnd, QString(kHostLineEnd) + kEditorLineEnd);
    return text;
}

void ScriptEditor::setScript(const QString& text) {
    QString lines = text;
    // Pairs go first: were single CRs replaced before them, each CR LF would become two line ends.
    // "a\r\nb\rc" becomes "a\nb\nc".
    lines.replace(QString(kHostLineEnd) + kEditorLineEnd, QString(kEditorLineEnd));
    lines.replace(kHostLineEnd, kEditorLineEnd);
    setPlainText(lines);
}

void ScriptEditor::selectRange(int first, int last) {
    // characterCount includes the closing paragraph separator, so one less is the last place a
    // cursor can stand. A range of 1 to 4 gives positions 0 and 3, three characters selected.
    const int end = document()->characterCount() - 1;
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(first - 1, 0, end));
    cursor.setPosition(std::clamp(last - 1, 0, end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void ScriptEditor::setEditorStyle(const EditorStyle& style) {
    style_ = style;
    setFont(style.font);
    highlighter_->setStyle(style);
    // Marks already shown carry the old background in their own format, so they are built again.
    showMatchingBracket();
}

/// The bracket before the cursor, or else the one after it, and its partner are marked.
void ScriptEditor::showMatchingBracket() {
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = textCursor().block();
    const QString line = block.text();
    const int column = textCursor().positionInBlock();
    // An unmatched bracket before the cursor does not end the search; the one after it still gets
    // its turn. With the cursor at the end of "(a)", column is 3, index 2 is tried first and its
    // partner is 0.
    for (const int at : {column - 1, column}) {
        if (at < 0 || at >= line.size()) continue;
        const int partner = matchingBracket(line, at);
        if (partner < 0) continue;
        for (const int mark : {at, partner}) {
            QTextEdit::ExtraSelection selection;
            selection.format.setBackground(style_.bracketMatch);
            selection.cursor = QTextCursor(document());
            selection.cursor.setPosition(block.position() + mark);
            selection.cursor.setPosition(block.position() + mark + 1, QTextCursor::KeepAnchor);
            marks.append(selection);
        }
        break;
    }
    // An empty list is set too, which clears the marks of the previous cursor position.
    setExtraSelections(marks);
}

}  // namespace calc_editor
