// The keyboard, the mouse and its cursor, and the clipboard of the entry field.

#include "core/input/input_queries.h"
#include "core/input/key_names.h"
#include "engine/controls/entry_fields.h"
#include "engine/input/key_input.h"
#include "engine/presentation/screen_update.h"
#include "lang/functions/binding.h"
#include "platform/base/arithmetic.h"
#include "platform/windows/message_queue.h"
#include "sysfuncs/environment/environment_functions.h"
#include "toolkit/cursors/cursors.h"

namespace loom {
namespace {

constexpr size_t kLongestKeyName = 15;
constexpr int kMouseNapMs = 10;

void pressKey(std::string_view name) {
    // Names are cut to 15 characters before the lookup, and one that yields code zero presses
    // nothing.
    if (const KeyCode key = keyTextToCode(name.substr(0, kLongestKeyName))) exPressKey(key);
}

void flushKeys() {
    // Key presses wait in two places, the message queue and the engine's own queue; clearing only
    // one would let earlier keys through.
    discardMessages({.window = {}, .range = kKeyMessages});
    exKeyQueueClear();
}

void waitMouseUp() {
    // Pending changes are painted before the wait, which holds the script until the button is up;
    // with no button held it returns at once.
    exUpdateScreen();
    while (utilMouseButtonHeld()) sleepPresenting(kMouseNapMs);
}

}  // namespace

void bindInputFunctions() {
    sysfnBind(SysFn::PressKey, pressKey);
    sysfnBind(SysFn::FlushKeys, flushKeys);
    sysfnBind(SysFn::WaitMouseUp, waitMouseUp);
    sysfnBind(SysFn::SetCursor, [](int code) { cursSetFromScript(CursorCode(code)); });
    sysfnBind(SysFn::ShowCursor, [](int shown) { shown != 0 ? cursShowAll() : cursHideAll(); });
    sysfnBind(SysFn::MoveCursor, [](int x, int y) {
        // Clamped to 16 bits, so that 40,000 becomes 32,767 rather than wrapping to a negative
        // place.
        cursMoveFromScript({saturate<int16_t>(x), saturate<int16_t>(y)});
    });
    sysfnBind(SysFn::TextCopy, exEntryCopy);
    sysfnBind(SysFn::TextCut, exEntryCut);
    sysfnBind(SysFn::TextPaste, exEntryPaste);
}

}  // namespace loom
