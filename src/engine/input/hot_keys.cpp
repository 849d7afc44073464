/*
 * Turns the key text of responses into key codes, keeps the codes in two lists and checks a
 * pressed key against them. A rebuild refills the waiting list from the children of one
 * interaction, while the keys of perpetual responses gather in a second list that lasts until the
 * module is cleared. A key found in either list is judged as a Keypress; a match is then flashed
 * if it has a highlight, and handed to its button or entered as a response. Both lists are part of
 * the stored state.
 */
#include "engine/input/hot_keys.h"

#include <algorithm>

#include "core/input/key_names.h"
#include "core/text/char_width.h"
#include "core/text/strings.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/input/key_input.h"
#include "engine/input/mouse_input.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/interaction.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_options.h"
#include "engine/responses/stored_module.h"
#include "platform/system/clock.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"

namespace loom {
namespace {

constexpr size_t kDescriptorSize = 12;

struct HotKeys {
    std::vector<KeyCode> waiting;
    std::vector<KeyCode> perpetual;
} hotKeys;

/// The texts between the bars, up to a comment. Backslashes stay, with the characters that they protect.
std::vector<std::string> alternativesOf(std::string_view text) {
    std::vector<std::string> alternatives(1);
    while (!text.empty() && !text.starts_with("--")) {
        size_t length = strCharAt(text).size();
        // A backslash takes the next character along, so a protected bar never reaches the front
        // of the text and does not split: a\|b|c gives a\|b and c.
        if (text.front() == '\\') length += strCharAt(text, 1).size();
        if (text.front() == '|') {
            alternatives.emplace_back();
        } else {
            alternatives.back() += text.substr(0, length);
        }
        text.remove_prefix(length);
    }
    return alternatives;
}

KeyCode keyOfAlternative(std::string_view text) {
    // Text of blanks alone stays as it is, since trimming would leave nothing to look up.
    if (!strTrim(text).empty()) text = strTrim(text);
    // The backslash is dropped here, so \? gives the code of the question mark and not kAnyKey. A
    // lone backslash is too short for this and is looked up as it is.
    if (text.size() > 1 && text.front() == '\\') return strCharCode(text.substr(1));
    return text == "?" ? kAnyKey : keyTextToCode(text);
}

// Gives a menu key the form in which it is pressed: with neither Ctrl nor Alt it gains Ctrl, and a
// printable character becomes its capital, so s turns into Ctrl+S. A key that is not printable
// keeps its Shift and then gains no Ctrl.
KeyCode asMenuKey(KeyCode key) {
    if (key == kAnyKey || key == raw(VirtualKey::Tab) || key == raw(VirtualKey::Enter)) return key;
    const KeyCode character = key & kKeyMask;
    // Shift with a character only types its capital, which never reaches the bar as a key.
    const bool hasShift = (key & kKeyShift) != 0 && !keyIsPrintable(character);
    if ((key & (kKeyCtrl | kKeyAlt)) == 0 && !hasShift) key |= kKeyCtrl;
    return keyIsPrintable(character) ? (key & ~kKeyMask) | asciiToUpper(char(character)) : key;
}

class HotKeysModule : public StoredModule {
public:
    HotKeysModule() : StoredModule(kDescriptorSize) {}

private:
    void clear() override { hotKeys = {}; }

    void write(ByteWriter& out) override {
        // The order of the lists must be the same in read, because nothing in the data tells them
        // apart.
        for (const std::vector<KeyCode>* keys : {&hotKeys.waiting, &hotKeys.perpetual}) {
            out.u16(keys->size());
            for (const KeyCode key : *keys) out.u32(key);
        }
    }

    void read(ByteReader& in) override {
        for (std::vector<KeyCode>* keys : {&hotKeys.waiting, &hotKeys.perpetual}) {
            // Appends, so the lists must be empty beforehand or the old keys would stay in force.
            readCounted(in, [&] { keys->push_back(in.u32()); });
        }
    }
};

}  // namespace

RuntimeModule& hotKeysModule() {
    static HotKeysModule module;
    return module;
}

std::vector<KeyCode> exKeysOfText(std::string_view text) {
    std::vector<KeyCode> keys;
    for (const std::string& alternative : alternativesOf(text)) {
        if (const KeyCode key = keyOfAlternative(alternative)) keys.push_back(key);
    }
    return keys;
}

std::vector<KeyCode> exKeysOfResponse(IconId response) {
    const AttachKind type = iconAttachKind(response);
    if (type == AttachKind::Keypress)
        return exKeysOfText(respTitleValue(response).value_or(iconGetTitle(response)));
    if (type != AttachKind::Menu && !attachKindHasCursor(type)) return {};
    std::vector<KeyCode> keys = exKeysOfText(iconPropGetString(response, PropertyTag::HotKey));
    if (type == AttachKind::Menu) std::transform(keys.begin(), keys.end(), keys.begin(), asMenuKey);
    return keys;
}

bool exKeyIsAmong(KeyCode key, const std::vector<KeyCode>& keys) {
    // The modifiers of the pressed key decide: Ctrl+s finds Ctrl+S, but a plain s does not find S.
    const bool ignoresCase = (key & (kKeyCtrl | kKeyAlt)) != 0;
    return std::ranges::any_of(keys, [=](KeyCode wanted) {
        return wanted == key || wanted == kAnyKey || (ignoresCase && keyCodesEqualNoCase(wanted, key));
    });
}

void exHotKeysRebuild(IconId interaction) {
    exHotKeysClear();
    for (const IconId response : iconChildren(interaction)) {
        for (const KeyCode key : exKeysOfResponse(response)) {
            std::vector<KeyCode>& keys = respIsPerpetual(response) ? hotKeys.perpetual : hotKeys.waiting;
            // The perpetual list is not emptied by a rebuild, so without this test each rebuild
            // would add the same keys again.
            if (std::ranges::count(keys, key) == 0) keys.push_back(key);
        }
    }
}

void exHotKeysClear() { hotKeys.waiting.clear(); }

bool exHotKeyIs(KeyCode key) {
    return exKeyIsAmong(key, hotKeys.waiting) || exKeyIsAmong(key, hotKeys.perpetual);
}

bool exHotKeyPress(KeyCode key) {
    // A key in the lists may still match nothing when it is judged; the answer is then false and
    // the caller can offer the key elsewhere.
    const JudgeResult match =
        exHotKeyIs(key) ? exJudgeClick({.kind = AttachKind::Keypress, .key = key}) : JudgeResult();
    if (!match) return false;
    // Or it would be typed into the field when the interaction waits again.
    exDropQueuedCharacter();
    if (match.highlight) {
        exUpdateScreen();
        // Inverting twice restores the picture. Passing the present time as the start of the press
        // makes the highlight last the full shortest time.
        respInvertHighlight(match.highlight);
        exLetPressBeSeen(tickCount());
        respInvertHighlight(match.highlight);
    }
    if (iconAttachKind(match.response) == AttachKind::Button) return exButtonPress(match.response);
    exMatchResponse(match.response, true);
    return true;
}

}  // namespace loom
