// Colours a script of the calculation language, one line at a time, as Qt asks for it.
#pragma once

#include <QSet>
#include <QStringList>
#include <QSyntaxHighlighter>

#include "editor_style.h"

namespace calc_editor {

/// The names that the host's language knows, in lower case.
struct Vocabulary {
    QSet<QString> keywords;
    QStringList operators;  ///< Longest first.
    QSet<QString> functions;
    QSet<QString> systemVariables;
    QSet<QString> userVariables;

    static Vocabulary read(const QString& settingsPath);
};

class ScriptHighlighter : public QSyntaxHighlighter {
public:
    ScriptHighlighter(QTextDocument* document, Vocabulary vocabulary, const EditorStyle& style);

    void setStyle(const EditorStyle& style);

protected:
    void highlightBlock(const QString& line) override;

private:
    void colorWord(const QString& line, int start, int length);

    Vocabulary vocabulary_;
    std::array<QTextCharFormat, kWordKinds> formats_;
};

}  // namespace calc_editor
