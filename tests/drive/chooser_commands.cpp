// Answering file choosers.

#include "drive/topics.h"
#include "platform/controls/file_chooser.h"

namespace loom::drive {
namespace {

std::deque<std::string> waitingPaths;

void answerChooser(FileChooser& chooser, const FileChooserSpec&) {
    const std::string path = waitingPaths.front();
    waitingPaths.pop_front();
    if (waitingPaths.empty()) setFileChooserResponder({});
    if (path.empty()) return;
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
}

}  // namespace loom::drive
