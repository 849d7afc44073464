#pragma once

// Wrapping of labels' texts.

#include <QFontMetrics>
#include <QString>

namespace loom {

/// The text with a line break put into each word that is wider than `width` pixels, after as many of its
/// characters as fit, so that wrapping at words shows all of a long name rather than cutting it off at
/// the edge. Other words are left to the wrapping.
QString breakOverlongWords(const QFontMetrics& metrics, const QString& text, int width);

}  // namespace loom
