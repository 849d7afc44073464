/*
 * Sets up a screen, sessions and an alert recorder for the text tests, and gives them short
 * helpers for making, selecting and measuring texts. The members are constructed before the
 * constructor body changes the default styles.
 */
#pragma once

#include <gtest/gtest.h>

#include "support/alert_recorder.h"
#include "support/language_session.h"
#include "support/test_screen.h"
#include "support/test_text.h"
#include "text/editing/text_selection.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/text_geometry.h"

namespace loom {

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints a range as
// 4..7.
inline void PrintTo(TextRange range, std::ostream* out) { *out << range.start << ".." << range.end; }

/// A course whose default style has a fixed pitch, so that tests can count in columns.
class TextFixture : public testing::Test {
protected:
    static constexpr int kLeft = 15;  ///< Where lines begin.

    TextFixture() {
        for (const TextStyleId id : {defaultTextStyle(kCourseFile), defaultTextStyleCopy(kCourseFile)}) {
            txtStyleSetFontName(txtStyleLock(id), "Courier New");
            txtStyleSetSize(txtStyleLock(id), 12);
        }
    }

    static const TextStyle& defaults() { return txtStyleLock(defaultTextStyle(kCourseFile)); }
    static int columns(int count) { return count * txtStyleTextWidth(defaults(), "x"); }
    // The frame is 10 pixels wider than the columns, 5 on each side, so lines begin at kLeft and
    // hold exactly the given width.
    static OwnedText make(std::string_view characters, int width = 40) {
        return sampleText(characters, {10, 10, 20 + columns(width), 30});
    }
    static void bold(TextObject& text, TextRange range, bool on = true) {
        textObjApplyStyleRange(text, range, fontStyleOf(FontStyle::Bold, on));
    }
    // A negative end makes an insertion point at the start. Returning the text lets the call stand
    // as an argument.
    static TextObject& select(TextObject& text, int start, int end = -1) {
        textObjSetSelection(text, {}, {start, end < 0 ? start : end});
        return text;
    }
    static int xOf(TextObject& text, int position) { return textObjPointFromPos(text, position).left; }

    TestScreen screen{{760, 560}};
    TextSession session;
    LanguageSession language;
    AlertRecorder alerts;
};

}  // namespace loom
