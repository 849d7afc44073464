// A keystroke in a calculation of 2,000 lines, in the enhanced editor: the character is typed, its line is
// coloured anew and the window is drawn, within 5 ms.

#include <benchmark/benchmark.h>

#include "dialogs/calculation/calc_window.h"
#include "dialogs/calculation/enhanced_editor.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "shell/app/application.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/test_environment.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kLines = 2000;

std::string longScript() {
    std::string script;
    for (int line = 0; line < kLines; ++line) {
        // Every fourth line is a comment and the rest are statements with numbers, a string and a
        // trailing comment, so the colouring meets several kinds of text.
        script += line % 4 == 0 ? "-- step " + std::to_string(line) + " of the count\r"
                                : "if Random(1, 10) > 5 then total := total + " + std::to_string(line) +
                                      " ^ \"points\" -- keep it\r";
    }
    return script;
}

void keystrokeInLongCalculation(benchmark::State& state) {
    isolateTestEnvironment();
    Application application;
    cmdExecute(Command::NewFile);
    if (!enhCalcActive()) {
        state.SkipWithError("the enhanced calculation editor is not in the module folder");
        return;
    }
    const IconId icon = iconCreate(kCourseFile, IconType::Calc, "Long");
    iconLinkLast(icon, topIcon(kCourseFile));
    windOpen(WindowType::Calculation, icon.bits());
    calcWindowSetText(icon, longScript());
    // Both ends are equal, so this is a caret and not a selection. Offset 40,000 lies about a
    // third of the way into some 117,000 characters, with much text before and after it.
    calcWindowSelect(icon, {kLines * 20, kLines * 20});
    // Draws the newly opened window before the timing starts, so that the first keystroke does not
    // bear that cost.
    presentWindows();
    const Window editor = focusWindow();

    bool deletes = false;
    for (auto _ : state) {
        // The flag flips before it is tested, so the first keystroke deletes and the next types an
        // x. The text thus never differs by more than one character in length, however many
        // iterations run.
        sendMessage(Message::ofCharacter(editor, (deletes = !deletes) ? '\b' : 'x'));
        presentWindows();
    }
}

BENCHMARK(keystrokeInLongCalculation)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
