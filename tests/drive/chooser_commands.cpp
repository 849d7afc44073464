// Answering file choosers.

#include "drive/topics.h"
#include "platform/controls/file_chooser.h"

namespace loom::drive {
namespace {

std::deque<std::string> waitingPaths;
std::vector<int> waitingChecks;

void answerChooser(FileChooser& chooser, const FileChooserSpec&) {
    const std::string path = waitingPaths.front();
    waitingPaths.pop_front();
    if (waitingPaths.empty()) setFileChooserResponder({});
    if (path.empty()) return;
    for (const int item : std::exchange(waitingChecks, {})) chooser.setChecked(item, true);
    chooser.setName(path);
    if (!chooser.accept()) failCurrentCommand({"file", "the chooser does not accept " + path});
}

}  // namespace

void addChooserCommands(CommandTable& table) {
    table["choose"] = {"[PATH]: sets the answer to the next file chooser; without a path it is cancelled",
                       [](Call& call) {
                           waitingPaths.push_back(call.argument);
                           setFileChooserResponder(answerChooser);
                       }};
    table["choosecheck"] = {"ITEM: the next chooser that is answered gets its extra check box ITEM checked",
                            [](Call& call) { waitingChecks.push_back(std::stoi(call.argument)); }};
}

}  // namespace loom::drive
