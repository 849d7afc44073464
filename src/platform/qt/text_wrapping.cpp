/*
 * Copies the text in one pass, measuring the current word as it grows and breaking it before the
 * character that would overflow.
 */
#include "platform/qt/text_wrapping.h"

namespace loom {

QString breakOverlongWords(const QFontMetrics& metrics, const QString& text, int width) {
    if (width <= 0) return text;
    QString broken;
    broken.reserve(text.size());
    qsizetype wordStart = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character == u' ' || character == u'\n') {
            broken += character;
            wordStart = broken.size();
            continue;
        }
        // A character of its own is never broken off, however narrow the room.
        if (broken.size() > wordStart &&
            metrics.horizontalAdvance(broken.mid(wordStart) + character) > width) {
            // At 10 pixels a character and a width of 35, "abcdefgh" becomes "abc", "def" and
            // "gh".
            broken += u'\n';
            wordStart = broken.size();
        }
        broken += character;
        // The second half of a surrogate pair follows at once, so no break can split them.
        if (character.isHighSurrogate() && at + 1 < text.size()) broken += text[++at];
    }
    return broken;
}

}  // namespace loom
