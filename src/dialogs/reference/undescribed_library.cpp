/*
 * Lets the author type function descriptions one after another and adds each to a file's user
 * functions. Load parses the fields, checks the name, the argument types and the result type in
 * that order, and hands the finished UserFunction to ucdAddChecked(). A refusal puts the focus on
 * the field at fault and adds nothing. The dialog stays open after a success, and added_ remembers
 * for the caller that at least one function went in.
 */
#include "dialogs/reference/undescribed_library.h"

#include <array>
#include <variant>
#include <vector>

#include "core/files/file_ref.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "media/host.h"
#include "media/usercode/user_code.h"
#include "media/usercode/user_functions.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using enum UserFunctionErrorMessage;

/// Load is not 99 here: the framework takes that for a second OK.
enum Item {
    kLoadItem = 100,
    kNameItem = 102,
    kStatusItem = 103,
    kDescriptionItem = 107,
    kResultItem = 114,
    kArgumentsItem = 115,
    kIntroItem = 116
};

constexpr int kIntroText = 1554;
constexpr int kLoadedText = 1555;
constexpr size_t kMaxNameField = 82;
// Long enough for "pointer", the longest of the call type words.
constexpr size_t kMaxResultField = 7;
// The letter of "void": as the whole argument list it means that the function takes none.
constexpr std::string_view kNoArguments = "V";

/// The call types that the author writes, with their letters.
struct CallType {
    std::string_view word;
    char letter;
};
constexpr std::array kCallTypes{CallType{"byte", 'B'},    CallType{"word", 'W'},   CallType{"dword", 'U'},
                                CallType{"float", 'F'},   CallType{"double", 'D'}, CallType{"string", 'S'},
                                CallType{"char", 'C'},    CallType{"short", 'I'},  CallType{"long", 'L'},
                                CallType{"pointer", 'P'}, CallType{"void", 'V'}};

// Case and surrounding blanks do not matter. An empty word matches no type, so a missing result or
// a stray comma is refused.
std::optional<char> letterOf(std::string_view word) {
    for (const CallType& type : kCallTypes) {
        if (strEqualNoCase(type.word, strTrim(word))) return type.letter;
    }
    return std::nullopt;
}

/// The argument letters of a comma-separated list of call types, in which "void" stands alone; or else the
/// place of the first word that does not fit.
std::variant<std::string, EditRange> argumentLetters(std::string_view text) {
    // Letters and words grow in step, so the index of a letter also finds its word's range. "word,
    // string" gives "WS" with the ranges 0 to 4 and 6 to 12.
    std::string letters;
    std::vector<EditRange> words;
    for (size_t start = 0;;) {
        // Without a further comma the word runs to the end of the text, which is also what ends
        // the loop.
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view word = strTrim(text.substr(start, comma - start));
        // The trimmed word still points into the text, so its offset is that of its first letter.
        // An empty word gets an empty range where it should start: 5 to 5 in "word,,byte".
        const int at = int(word.empty() ? start : size_t(word.data() - text.data()));
        words.push_back({at, at + int(word.size())});
        const std::optional<char> letter = letterOf(word);
        if (!letter) return words.back();
        letters += *letter;
        if (comma == text.size()) break;
        start = comma + 1;
    }
    // "void" fits only as the single word. "byte, void" gives "BV", and the range 6 to 10 of
    // "void" is returned.
    if (const size_t alone = letters.find(kNoArguments[0]); letters.size() > 1 && alone != std::string::npos)
        return words[alone];
    return letters;
}

class UndescribedLibraryDialog : public DlgHandler {
public:
    UndescribedLibraryDialog(FileIndex file, std::string library)
        : file_(file), library_(std::move(library)) {}

    bool added() const { return added_; }

private:
    bool onFill() override {
        const std::string name = fileRefGetName(fileRefFromPath(library_));
        dlgSetItemText(dialog(), kIntroItem, fmtPrintf(strLoadText(kIntroText), name, ""));
        dlgLimitText(dialog(), kNameItem, kMaxNameField);
        dlgLimitText(dialog(), kResultItem, kMaxResultField);
        dlgSetItemText(dialog(), kStatusItem, "");
        enableLoad();
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kNameItem) || command.changed(kArgumentsItem) || command.changed(kResultItem)) {
            // A message about the previous function would be wrong for the one now being typed.
            dlgSetItemText(dialog(), kStatusItem, "");
            enableLoad();
        }
        if (command.clicked(kLoadItem)) return load();
        DlgHandler::onCommand(command);
    }

    void enableLoad() {
        // The description may stay empty; the other three fields are needed.
        const bool complete = dlgItemHasText(dialog(), kNameItem) &&
                              dlgItemHasText(dialog(), kArgumentsItem) &&
                              dlgItemHasText(dialog(), kResultItem);
        dlgEnableItem(dialog(), kLoadItem, complete);
    }

    void refuse(int item, UserFunctionErrorMessage why) {
        ucdAlert(why);
        dlgSetFocusItem(dialog(), item);
        dlgSelectText(dialog(), item);
    }

    void load() {
        const std::string typed = dlgGetItemText(dialog(), kNameItem);
        const size_t equals = typed.find('=');
        // "Beep=MessageBeep" gives the name Beep and the entry MessageBeep. Without "=" the whole
        // text is the name and entry keeps its default.
        UserFunction function{std::string(strTrim(typed.substr(0, equals)))};
        if (equals != std::string::npos) function.entry = std::string(strTrim(typed.substr(equals + 1)));
        // "Beep=" is refused as well: whoever types the sign has to give an entry.
        if (function.name.empty() || (equals != std::string::npos && function.entry.empty()))
            return refuse(kNameItem, NoName);
        // The name is settled before the types, and before the library is asked for the function.
        if (const std::optional<UserFunctionErrorMessage> refused = ucdNameRefusal(file_, function.name))
            return refuse(kNameItem, *refused);
        const std::variant<std::string, EditRange> arguments =
            argumentLetters(dlgGetItemText(dialog(), kArgumentsItem));
        if (const EditRange* misfit = std::get_if<EditRange>(&arguments)) {
            refuse(kArgumentsItem, BadArgumentType);
            // refuse() has selected the whole field; this narrows the selection to the word that
            // does not fit.
            return dlgSelectText(dialog(), kArgumentsItem, *misfit);
        }
        const std::optional<char> result = letterOf(dlgGetItemText(dialog(), kResultItem));
        if (!result) return refuse(kResultItem, BadReturnType);
        function.arguments = std::get<std::string>(arguments);
        function.result = std::string(1, *result);
        function.description = dlgGetItemText(dialog(), kDescriptionItem);
        function.library = library_;
        // The author may correct the fields and load again, as they keep their text.
        if (!ucdAddChecked(file_, function)) {
            dlgSetFocusItem(dialog(), kNameItem);
            dlgSelectText(dialog(), kNameItem);
            return;
        }
        // Later refusals do not take this back, since the function added here stays.
        added_ = true;
        dlgSetItemText(dialog(), kStatusItem, fmtPrintf(strLoadText(kLoadedText), function.name));
        dlgSetFocusItem(dialog(), kNameItem);
        // With the old name selected, typing the next one replaces it.
        dlgSelectText(dialog(), kNameItem);
    }

    FileIndex file_;
    std::string library_;
    bool added_ = false;
};

}  // namespace

bool ucdDescribeByHandDialog(FileIndex file, const std::string& library) {
    UndescribedLibraryDialog dialog(file, library);
    dlgRunModal(DialogId::UndescribedLibrary, dialog);
    // The button that ended the dialog does not matter: functions were added as each was loaded.
    return dialog.added();
}

// Lets the user-code side open this dialog through its hooks, without depending on the dialog
// code.
void undescribedLibraryRegister() { userCodeHooks().describeByHand = ucdDescribeByHandDialog; }

}  // namespace loom
