// One editor of a script: a plain text editor that colours what is typed and shows the bracket that matches
// the one at the cursor.
#pragma once

#include <QPlainTextEdit>

#include "script_highlighter.h"

namespace calc_editor {

class ScriptEditor : public QPlainTextEdit {
public:
    ScriptEditor(QWidget* parent, const QString& settingsPath);

    /// With CR LF line ends, as the host has them; CR alone is taken as a line end too.
    QString script() const;
    void setScript(const QString& text);
    /// From 1, the end exclusive.
    void selectRange(int first, int last);
    void setEditorStyle(const EditorStyle& style);

private:
    void showMatchingBracket();

    EditorStyle style_;
    ScriptHighlighter* highlighter_;
};

}  // namespace calc_editor
