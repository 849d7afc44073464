// How the editor shows a script: its typeface and the colour of each kind of word, kept in the settings file.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <array>

namespace calc_editor {

enum class WordKind { Keyword, Operator, Function, SystemVariable, UserVariable, Text, Comment, Count };

inline constexpr size_t kWordKinds = size_t(WordKind::Count);

struct EditorStyle {
    QFont font;
    std::array<QColor, kWordKinds> colors;
    QColor bracketMatch;

    static EditorStyle read(const QString& settingsPath);
    void write(const QString& settingsPath) const;
};

/// The name of a kind in the settings and in the preferences dialog.
QString wordKindKey(WordKind kind);
QString wordKindLabel(WordKind kind);

}  // namespace calc_editor
