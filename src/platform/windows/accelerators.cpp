/*
 * Reads shortcut names into key strokes and turns key-down messages into commands. Parsing lowers
 * the case once, peels modifier prefixes off the front by recursion, and looks up what is left as
 * a key name. Translation looks for the pressed key with its modifiers in the caller's table and
 * sends the command before it returns.
 */
#include "platform/windows/accelerators.h"

#include "platform/qt/window_hosting.h"
#include "platform/text/code_page.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

using enum VirtualKey;

constexpr std::pair<std::string_view, KeyModifier> kModifierNames[] = {
    {"ctrl+", KeyModifier::Control}, {"shift+", KeyModifier::Shift}, {"alt+", KeyModifier::Alt}};

constexpr std::pair<std::string_view, VirtualKey> kKeyNames[] = {
    {"backspace", Backspace},
    {"bksp", Backspace},
    {"tab", Tab},
    {"enter", Enter},
    {"return", Enter},
    {"esc", Escape},
    {"escape", Escape},
    {"space", Space},
    {"pageup", PageUp},
    {"pgup", PageUp},
    {"pagedown", PageDown},
    {"pgdn", PageDown},
    {"end", End},
    {"home", Home},
    {"left", Left},
    {"up", Up},
    {"right", Right},
    {"down", Down},
    {"ins", Insert},
    {"insert", Insert},
    {"del", Delete},
    {"delete", Delete},
    {"pause", Pause},
    {"break", Cancel},
    {"clear", Clear},
    {"help", Help},
    {"menu", ContextMenu},
    {"shift", Shift},
    {"ctrl", Control},
    {"alt", Alt},
    {"keypad*", Multiply},
    {"keypad+", Add},
    {"keypad-", Subtract},
    {"keypad.", Decimal},
    {"keypad/", Divide},
};

// A single character is settled first, so the "+" left over from "ctrl++" counts as a key.
// Function keys are matched by number: "f5" fits the code four above F1, because 4 + 1 is 5.
std::optional<KeyStroke> parseKey(std::string_view name) {
    if (name.size() == 1) return keyOfCharacter(name.front());
    for (const auto& [known, key] : kKeyNames) {
        if (known == name) return KeyStroke{key};
    }
    for (int code = raw(F1); code <= raw(F16); ++code) {
        if (name == "f" + std::to_string(code - raw(F1) + 1)) return KeyStroke{VirtualKey(code)};
    }
    for (int code = raw(Keypad0); code <= raw(Keypad9); ++code) {
        if (name == "keypad" + std::to_string(code - raw(Keypad0))) return KeyStroke{VirtualKey(code)};
    }
    return std::nullopt;
}

// Prefixes may come in any order. "ctrl+shift+s" recurses to "s", then gains Shift and Control on
// the way back. An unknown key gives none through every level. Since each prefix includes its "+",
// a bare "ctrl" is looked up as a key.
std::optional<KeyStroke> parseLowerCase(std::string_view text) {
    for (const auto& [prefix, modifier] : kModifierNames) {
        if (!text.starts_with(prefix)) continue;
        std::optional<KeyStroke> stroke = parseLowerCase(text.substr(prefix.size()));
        if (stroke) stroke->modifiers |= modifier;
        return stroke;
    }
    return parseKey(text);
}

}  // namespace

std::optional<KeyStroke> parseKeyStroke(std::string_view text) { return parseLowerCase(textToLower(text)); }

bool translateAccelerator(Window target, std::span<const Accelerator> table, const Message& message) {
    if (message.id != Msg::KeyDown && message.id != Msg::SysKeyDown) return false;
    const auto found =
        std::ranges::find(table, KeyStroke{message.key(), keyModifiers()}, &Accelerator::stroke);
    if (found == table.end()) return false;
    const int command = found->commandId;
    HostedMenuBar* bar = hostedMenuBar(target);
    // A disabled target or a refused command still ends in true, so the caller sees the key as
    // used up. Without a menu bar, being enabled is enough.
    if (isWindowEnabled(target) && (!bar || bar->prepareCommand(command))) {
        sendMessage(Message::command(target, command, Message::kFromAccelerator));
    }
    return true;
}

}  // namespace loom
