// Working the responses of a running piece, and looking at them.

#include "core/rectangles.h"
#include "drive/flowline_builder.h"
#include "drive/mouse_steps.h"
#include "drive/target.h"
#include "drive/topics.h"
#include "engine/controls/entry_field.h"
#include "engine/controls/runtime_button.h"
#include "engine/kernel/branch_records.h"
#include "engine/menubar/menu_bar.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/text/code_page.h"
#include "platform/windows/cursor.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/file_indexes.h"
#include "toolkit/cursors/cursors.h"

namespace loom::drive {
namespace {

// Works a running piece as its user would, with clicks at points on the screen, and reads its
// state straight from the engine's objects. The script is in UTF-8 and the engine's texts are not,
// so names are converted on the way in and answers on the way out. Most listings go through joined
// and bracketedUnless and so share one form. A name that matches nothing ends the command with a
// "missing" Failure.
IconId iconOf(const Call& call) {
    try {
        return iconTitled(fromUtf8(call.argument));
    } catch (const std::invalid_argument& complaint) {
        throw Failure{"missing", toUtf8(complaint.what())};
    }
}

/// What the window system shows: "none", the code of a built-in cursor, or "custom N" for a cursor of the
/// course.
std::string shownPointer() {
    // Cursors are compared by handle, the built-in ones first, so a handle found in both sets is
    // reported by its built-in code. A cursor in neither set gives "other".
    const Cursor shown = mouseCursor();
    if (!shown) return "none";
    for (int code = 0; code < kBuiltInCursorCount; ++code) {
        if (cursBuiltInHandle(CursorCode(code)) == shown) return std::to_string(code);
    }
    for (const CursorRef ref : cursAvailable(kCourseFile)) {
        if (cursHandle(ref) == shown) return "custom " + std::to_string(ref.number);
    }
    return "other";
}

// Parts are joined in the engine's encoding and converted once at the end. An empty result becomes
// "nothing", so the reply always carries a value.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : " ") + part;
    return text.empty() ? "nothing" : toUtf8(text);
}

std::string bracketedUnless(bool usable, const std::string& text) { return usable ? text : '(' + text + ')'; }

void pushButton(Call& call) {
    const DisplayObject* button = exFindObjectIf([&](DisplayObject& object, EngineTrailer&) {
        const auto* candidate = dynamic_cast<RuntimeButton*>(&object);
        return candidate && candidate->label() == fromUtf8(call.argument);
    });
    if (!button) throw Failure{"missing", "the piece shows no button " + call.argument};
    // The centre goes from the piece's coordinates to the window's and then to the screen's, which
    // addClick expects. Whether the button can be pressed is not checked: a disabled one is
    // clicked all the same.
    addClick(call, clientToScreen(screenWindow(), screenPointToClient(rectCenter(button->bounds()))));
}

void openMenu(Call& call) {
    const auto menu = std::ranges::find(smenuBar(), fromUtf8(call.argument), &RuntimeMenuItem::caption);
    if (menu == smenuBar().end()) throw Failure{"missing", "the piece has no menu " + call.argument};
    // The title's rectangle is already in window coordinates, so one conversion is enough here.
    // The choice from the menu has to be set with popup before this click opens it.
    addClick(call, clientToScreen(screenWindow(), smenuTitleRect(menu->id).center()));
}

void listButtons(Call& call) {
    std::vector<std::string> labels;
    dispForEachOfKind<RuntimeButton>(screenList(), [&](RuntimeButton& button) {
        // A button is listed only if it accepts a hit at its own centre; push does not ask for
        // this.
        if (button.hitTest(rectCenter(button.bounds()))) {
            labels.push_back(bracketedUnless(button.canBePressed(), button.label()));
        }
    });
    call.value = joined(labels);
}

// A menu File with Open and a disabled Save gives "File: Open (Save)". Captions are not quoted, so
// one with a space looks like two words.
void listMenus(Call& call) {
    std::vector<std::string> words;
    for (const RuntimeMenuItem& menu : smenuBar()) {
        words.push_back(menu.caption + ':');
        for (const RuntimeMenuItem& item : menu.popup)
            words.push_back(bracketedUnless(!item.disabled, item.caption));
    }
    call.value = joined(words);
}

void tellEntry(Call& call) {
    std::vector<std::string> texts;
    dispForEachOfKind<EntryField>(screenList(), [&](EntryField& field) {
        // The quotes keep an empty field visible as "" and show where each text ends; an inactive
        // field gives ("abc").
        texts.push_back(bracketedUnless(field.isActive(), '"' + field.text().text + '"'));
    });
    call.value = joined(texts);
}

void tellCenter(Call& call) {
    const std::optional<Point> center = exObjectCenter(iconOf(call));
    // An icon that exists but has no centre to give answers "nothing", while an unknown title
    // already fails in iconOf.
    call.value = center ? std::to_string(center->x) + ' ' + std::to_string(center->y) : "nothing";
}

}  // namespace

void addResponseCommands(CommandTable& table) {
    table["push"] = {"LABEL: clicks a button of the piece", pushButton};
    table["piecemenu"] = {"TITLE: clicks a menu of the piece; see popup", openMenu};
    table["buttons"] = {"VALUE is the labels of the piece's buttons, disabled ones in brackets", listButtons};
    table["menus"] = {"VALUE is the piece's menus with their items, disabled ones in brackets", listMenus};
    table["entry"] = {"VALUE is the texts of the entry fields, inactive ones in brackets", tellEntry};
    table["middle"] = {"TITLE: VALUE is the centre of that icon's display", tellCenter};
    table["tries"] = {"TITLE: VALUE is the tries of that interaction",
                      [](Call& call) { call.value = std::to_string(exIconCounter(iconOf(call))); }};
    // This is the cursor the engine holds as current, whereas pointer asks the window system, so
    // the two can be compared.
    table["cursor"] = {"VALUE is the code of the cursor that shows",
                       [](Call& call) { call.value = std::to_string(raw(cursCodeForRef(cursCurrent()))); }};
    table["pointer"] = {
        "VALUE is the cursor that the window system shows: none, a built-in code, custom N or other",
        [](Call& call) { call.value = shownPointer(); }};
}

}  // namespace loom::drive
