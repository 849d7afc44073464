/*
 * Answers the program's alerts from a script, so that no dialog holds it up. `answer` queues
 * button captions, and each alert prints its text and takes the oldest one, or its default button
 * when none waits.
 */
#include "drive/alert_commands.h"

#include "core/alerts/alert_presenter.h"
#include "drive/topics.h"
#include "platform/text/code_page.h"

namespace loom::drive {
namespace {

struct AlertState {
    std::deque<std::string> answers;
    std::string lastText;
} state;

AlertAnswer present(const AlertBox& box) {
    state.lastText = toUtf8(box.text);
    printLine("alert " + state.lastText);
    if (state.answers.empty()) return box.defaultAnswer();
    const std::string caption = state.answers.front();
    state.answers.pop_front();
    if (caption == "?") return runAlertDialog(box);
    if (const std::optional<AlertAnswer> answer = box.answerOf(fromUtf8(caption))) return *answer;
    // An unknown caption is noted as a failure, not thrown, because the application is the caller;
    // the default answer lets it go on.
    failCurrentCommand({"missing", "the alert has no button " + caption});
    return box.defaultAnswer();
}

}  // namespace

void takeOverAlerts() {
    state = {};
    setAlertPresenter(present);
}

void addAlertCommands(CommandTable& table) {
    table["answer"] = {"BUTTON: sets the answer to the next alert; ? has it really shown",
                       [](Call& call) { state.answers.push_back(call.argument); }};
    table["lastalert"] = {"VALUE is the text of the last alert since this was last asked",
                          [](Call& call) { call.value = std::exchange(state.lastText, {}); }};
}

}  // namespace loom::drive
