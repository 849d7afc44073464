// A keystroke in a styled text of 30,000 characters is to be laid out and drawn within a 60 Hz frame.

#include <benchmark/benchmark.h>

#include "support/test_course.h"
#include "support/test_environment.h"
#include "support/test_screen.h"
#include "support/test_text.h"
#include "text/display/text_display_object.h"
#include "text/editing/text_input.h"
#include "text/editing/text_selection.h"

namespace loom {
namespace {

constexpr int kLength = 30000;

OwnedText longStyledText() {
    constexpr std::string_view kSentence = "The learner reads a page and answers a question about it. ";
    std::string characters;
    for (int count = 1; std::ssize(characters) < kLength; ++count)
        characters.append(kSentence).append(count % 8 == 0 ? "\r" : "");

    OwnedText text = sampleText(characters, {10, 10, 630, 30});
    for (int at = 0; at < kLength; at += 60) {
        textObjApplyStyleRange(*text, {at, at + 12}, fontStyleOf(FontStyle::Bold));
        textObjApplyStyleRange(*text, {at + 8, at + 30}, fontStyleOf(FontStyle::Italic));
    }
    return text;
}

/// Types near the start, so that all lines are made anew. Backspace and a letter take turns.
void keystroke(benchmark::State& state) {
    isolateTestEnvironment();
    const TestScreen screen;
    const TextSession session;
    const TestCourse course;
    const auto shown = std::make_shared<TextDisplayObject>(longStyledText());
    TextObject& text = shown->text();
    screen.show(shown);
    textObjSetSelection(text, {}, {12, 12});
    textObjSetActive(text, {}, true);

    bool deletes = false;
    for (auto _ : state) {
        if ((deletes = !deletes))
            textObjKey(text, {}, '\b');
        else
            textObjTypeChar(text, 'x');
        shown->relayout();
        screenFlushUpdates();
    }
}

BENCHMARK(keystroke)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
