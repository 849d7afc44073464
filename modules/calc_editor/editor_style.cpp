/*
 * Loads and stores the editor's font and colours in the "Style" group of an INI file. Reading
 * fills each missing or unusable entry with a default, so callers get a complete style even from
 * an empty file. One table, indexed by word kind, supplies the settings key, the label and the
 * default colour.
 */
#include "editor_style.h"

#include <QFontDatabase>
#include <QSettings>

namespace calc_editor {
namespace {

const QString kStyleGroup = "Style";
const QString kFaceKey = "Face";
const QString kSizeKey = "Size";
const QString kBracketKey = "Bracket";
constexpr int kUsualSize = 10;

struct KindFacts {
    const char* key;
    const char* label;
    QRgb usual;
};

// Rows must stay in the order of WordKind, whose number is the index. The keys are also the names
// in the settings file, so renaming one loses the stored colour.
constexpr KindFacts kKinds[kWordKinds] = {
    {"Keyword", "Keywords", 0x1f4e9a},   {"Operator", "Operators", 0x7a4b00},
    {"Function", "Functions", 0x00707a}, {"SystemVariable", "System variables", 0x6b2fa0},
    {"UserVariable", "Your variables", 0x1d6b2c}, {"Text", "Texts", 0xa3321a},
    {"Comment", "Comments", 0x6e7781},
};

}  // namespace

QString wordKindKey(WordKind kind) { return kKinds[size_t(kind)].key; }
QString wordKindLabel(WordKind kind) { return kKinds[size_t(kind)].label; }

EditorStyle EditorStyle::read(const QString& settingsPath) {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kStyleGroup);
    EditorStyle style;
    style.font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QString face = settings.value(kFaceKey).toString();
    if (!face.isEmpty()) style.font.setFamily(face);
    // A missing size gives 10; zero, negative or non-numeric text gives 1, since Qt requires a
    // point size above 0.
    style.font.setPointSize(std::max(settings.value(kSizeKey, kUsualSize).toInt(), 1));
    for (size_t kind = 0; kind < kWordKinds; ++kind) {
        const QColor stored(settings.value(kKinds[kind].key).toString());
        style.colors[kind] = stored.isValid() ? stored : QColor(kKinds[kind].usual);
    }
    const QColor bracket(settings.value(kBracketKey).toString());
    style.bracketMatch = bracket.isValid() ? bracket : QColor(0xd8ecf5);
    return style;
}

void EditorStyle::write(const QString& settingsPath) const {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.beginGroup(kStyleGroup);
    settings.setValue(kFaceKey, font.family());
    settings.setValue(kSizeKey, font.pointSize());
    // name() writes "#rrggbb", such as "#1f4e9a", which read() parses back.
    for (size_t kind = 0; kind < kWordKinds; ++kind) settings.setValue(kKinds[kind].key, colors[kind].name());
    settings.setValue(kBracketKey, bracketMatch.name());
}

}  // namespace calc_editor
