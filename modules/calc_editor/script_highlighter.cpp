/*
 * Reads the word lists from the settings file and colours each line by them. Qt calls
 * highlightBlock for a line, which cuts it into comments, quoted texts, names and operators; names
 * go on to colorWord for a lookup in the vocabulary. No state passes from one line to the next, so
 * a line's colours depend on its own text alone. The formats are indexed by WordKind, and setStyle
 * refills them and colours the whole document again.
 */
#include "script_highlighter.h"

#include <QSettings>
#include <algorithm>

namespace calc_editor {
namespace {

const QString kVocabularyGroup = "Vocabulary";
const QString kCommentStart = "--";
constexpr QChar kQuote = u'"';

QSet<QString> namesOf(const QSettings& settings, const QString& key) {
    QSet<QString> names;
    // Lower case here and in colorWord is what makes the lookup ignore case. A missing key gives
    // an empty set, and its kind is then never coloured.
    for (const QString& name : settings.value(key).toString().split(u' ', Qt::SkipEmptyParts))
        names.insert(name.toLower());
    return names;
}

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNamePart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

}  // namespace

Vocabulary Vocabulary::read(const QString& settingsPath) {
    const QSettings settings(settingsPath, QSettings::IniFormat);
    const QString group = kVocabularyGroup + "/";
    // The values follow the order of the struct's fields; the empty braces hold the place of the
    // operators, which are a list and are filled in below.
    Vocabulary vocabulary{namesOf(settings, group + "Keywords"), {}, namesOf(settings, group + "Functions"),
                          namesOf(settings, group + "SystemVariables"), namesOf(settings, group + "UserVariables")};
    // Skipping empty parts matters beyond tidiness: an empty operator would match at every place
    // and move highlightBlock forward by nothing, so its loop would not end.
    vocabulary.operators = settings.value(group + "Operators").toString().split(u' ', Qt::SkipEmptyParts);
    // highlightBlock takes the first operator that fits, so "<=" has to come before "<" or it
    // would be coloured as two.
    std::ranges::sort(vocabulary.operators, [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return vocabulary;
}

ScriptHighlighter::ScriptHighlighter(QTextDocument* document, Vocabulary vocabulary, const EditorStyle& style)
    : QSyntaxHighlighter(document), vocabulary_(std::move(vocabulary)) {
    setStyle(style);
}

void ScriptHighlighter::setStyle(const EditorStyle& style) {
    // Only the foreground is replaced; the bold and italic set below do not depend on the style.
    for (size_t kind = 0; kind < kWordKinds; ++kind) formats_[kind].setForeground(style.colors[kind]);
    formats_[size_t(WordKind::Keyword)].setFontWeight(QFont::Bold);
    formats_[size_t(WordKind::Comment)].setFontItalic(true);
    // Lines already coloured hold copies of the old formats, so they must be run through
    // highlightBlock again.
    rehighlight();
}

void ScriptHighlighter::colorWord(const QString& line, int start, int length) {
    const QString word = line.mid(start, length).toLower();
    const auto kind = [&]() -> std::optional<WordKind> {
        // The order decides for a word in several lists: one that is both a keyword and a function
        // is coloured as a keyword.
        if (vocabulary_.keywords.contains(word)) return WordKind::Keyword;
        if (vocabulary_.functions.contains(word)) return WordKind::Function;
        if (vocabulary_.systemVariables.contains(word)) return WordKind::SystemVariable;
        if (vocabulary_.userVariables.contains(word)) return WordKind::UserVariable;
        return std::nullopt;
    }();
    if (kind) setFormat(start, length, formats_[size_t(*kind)]);
}

/// A line is read from the left: a comment runs to its end, a text to its closing quote, and names and
/// operators are looked up.
void ScriptHighlighter::highlightBlock(const QString& line) {
    int at = 0;
    while (at < line.size()) {
        const QChar c = line[at];
        // Comments are tested before operators, so "--" is not taken for two minus signs. Quoted
        // text is skipped whole, so in x = "a--b" -- c the text covers 4 to 9 and the comment
        // starts at 11.
        if (line.mid(at, kCommentStart.size()) == kCommentStart) {
            setFormat(at, int(line.size()) - at, formats_[size_t(WordKind::Comment)]);
            return;
        }
        if (c == kQuote) {
            const qsizetype close = line.indexOf(kQuote, at + 1);
            // A text without a closing quote runs to the end of the line and does not reach into
            // the next.
            const int end = close < 0 ? int(line.size()) : int(close) + 1;
            setFormat(at, end - at, formats_[size_t(WordKind::Text)]);
            at = end;
            continue;
        }
        if (isNameStart(c)) {
            int end = at + 1;
            while (end < line.size() && isNamePart(line[end])) ++end;
            colorWord(line, at, end - at);
            at = end;
            continue;
        }
        const auto op = std::ranges::find_if(vocabulary_.operators,
                                             [&](const QString& candidate) { return line.mid(at, candidate.size()) == candidate; });
        if (op != vocabulary_.operators.end()) {
            setFormat(at, int(op->size()), formats_[size_t(WordKind::Operator)]);
            at += int(op->size());
            continue;
        }
        // Spaces, digits outside a name and unknown signs keep the default look.
        ++at;
    }
}

}  // namespace calc_editor
