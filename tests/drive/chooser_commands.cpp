// Answering file choosers.

#include <fstream>
#include <optional>
#include <sstream>

#include "drive/topics.h"
#include "platform/controls/file_chooser.h"
#include "platform/drawing/image_codec.h"

namespace loom::drive {
namespace {

// One queued reply to a chooser. `choose` creates it with its path, and the commands after it fill
// in the other members while it waits.
struct ChooserAnswer {
    std::string path;  ///< Empty: cancelled.
    std::optional<int> click;
    /// Where a PNG of the chooser goes once the file is named, while the chooser still shows.
    std::string shot;
    /// Whether the chooser's file types are kept for `chosentypes`.
    bool keepTypes = false;
};

// Answers are used in the order given; the commands that refine one change the last in the queue.
std::deque<ChooserAnswer> waitingAnswers;
// Checks, presses and added files are not tied to one answer: they wait for the next chooser that
// is not cancelled, and are used up there.
std::vector<int> waitingChecks;
std::vector<int> waitingPresses;
/// Files named one by one, each followed by a click of the extra control, before the answer is given.
struct AddedFiles {
    int item = 0;
    std::vector<std::string> paths;
};
std::optional<AddedFiles> waitingAdds;

/// The file types of the last chooser that was asked to keep them, as a filter: "Texts|*.txt;*.rtf|".
std::string keptTypes;

// Each filter becomes its description and its patterns, both ended by a bar, with semicolons
// between the patterns: "Texts" with *.txt and *.rtf gives "Texts|*.txt;*.rtf|".
std::string filterText(const FileChooserSpec& spec) {
    std::string text;
    for (const FileTypeFilter& filter : spec.filters) {
        text += filter.description + "|";
        for (size_t i = 0; i < filter.patterns.size(); ++i) text += (i ? ";" : "") + filter.patterns[i];
        text += "|";
    }
    return text;
}

// Called by the program when a chooser opens. Failures are noted and not thrown, since the
// application's code is on the stack.
void answerChooser(FileChooser& chooser, const FileChooserSpec& spec) {
    const ChooserAnswer answer = waitingAnswers.front();
    waitingAnswers.pop_front();
    // The responder is taken out with the last answer, so the front of an empty queue is never
    // read.
    if (waitingAnswers.empty()) setFileChooserResponder({});
    if (answer.keepTypes) keptTypes = filterText(spec);
    // A cancelled chooser still keeps its types, but leaves the waiting checks, presses and files
    // for a later one.
    if (answer.path.empty()) return;
    // Exchanging the list for an empty one before the loop makes sure that the checks are applied
    // once.
    for (const int item : std::exchange(waitingChecks, {})) chooser.setChecked(item, true);
    for (const int item : std::exchange(waitingPresses, {})) chooser.click(item);
    if (const std::optional<AddedFiles> adds = std::exchange(waitingAdds, {})) {
        for (const std::string& added : adds->paths) {
            chooser.setName(added);
            chooser.click(adds->item);
        }
    }
    // The answer's own name is set after the added files, each of which has overwritten the name
    // field.
    chooser.setName(answer.path);
    if (!answer.shot.empty() &&
        !(std::ofstream(answer.shot, std::ios::binary) << asText(encodeImage(chooser.snapshot()))))
        failCurrentCommand({"file", "cannot write " + answer.shot});
    // A click takes the place of confirming, so `accept` is not called and a chooser that stays
    // open ends as cancelled.
    if (answer.click) return chooser.click(*answer.click);
    if (!chooser.accept()) failCurrentCommand({"file", "the chooser does not accept " + answer.path});
}

}  // namespace

void addChooserCommands(CommandTable& table) {
    table["choose"] = {"[PATH]: sets the answer to the next file chooser; without a path it is cancelled",
                       [](Call& call) {
                           waitingAnswers.push_back({call.argument});
                           // Setting the responder again for each answer does no harm, as it is
                           // the same function, and it is needed after the queue has run empty.
                           setFileChooserResponder(answerChooser);
                       }};
    table["choosecheck"] = {"ITEM: the next chooser that is answered gets its extra check box ITEM checked",
                            [](Call& call) { waitingChecks.push_back(call.numbers(1).front()); }};
    table["choosepress"] = {"ITEM: the next chooser that is answered has its extra button ITEM clicked first",
                            [](Call& call) { waitingPresses.push_back(call.numbers(1).front()); }};
    table["chooseadd"] = {
        "ITEM PATH...: the next chooser that is answered has each file named and its extra button ITEM "
        "clicked after it, as when several files are added to a list",
        [](Call& call) {
            std::istringstream words(call.argument);
            AddedFiles adds;
            words >> adds.item;
            // Paths are separated by white space and so cannot contain any. If ITEM is not a
            // number the stream has failed, no path is read, and the usage failure below follows.
            for (std::string path; words >> path;) adds.paths.push_back(path);
            if (adds.paths.empty()) failCurrentCommand({"usage", "chooseadd ITEM PATH..."});
            waitingAdds = std::move(adds);
        }};
    table["chooseclick"] = {
        "ITEM: the chooser that the last choose answers clicks its extra button ITEM in place of OK; one "
        "that stays open is then cancelled",
        [](Call& call) {
            // The click belongs to an answer that is already queued, and a cancelled one would
            // return before reaching it.
            if (waitingAnswers.empty() || waitingAnswers.back().path.empty())
                throw Failure{"usage", "no choose with a path is waiting"};
            waitingAnswers.back().click = call.numbers(1).front();
        }};
    table["chooseshot"] = {
        "PATH: the chooser that the last choose answers writes a PNG of itself to PATH once the file is "
        "named, "
        "before it is confirmed",
        [](Call& call) {
            if (waitingAnswers.empty() || waitingAnswers.back().path.empty())
                throw Failure{"usage", "no choose with a path is waiting"};
            waitingAnswers.back().shot = call.argument;
        }};
    table["choosetypes"] = {"the chooser that the last choose answers keeps its file types for chosentypes",
                            [](Call&) {
                                // Unlike a click or a picture, keeping the types also works for an
                                // answer without a path.
                                if (waitingAnswers.empty()) throw Failure{"usage", "no choose is waiting"};
                                waitingAnswers.back().keepTypes = true;
                            }};
    table["chosentypes"] = {
        "VALUE is the file types of the last chooser that kept them, as a filter: Texts|*.txt;*.rtf|",
        [](Call& call) { call.value = keptTypes; }};
}

}  // namespace loom::drive
