#pragma once

// The keys of the Keypress, Hot Spot, Hot Object, Button and Pull-down Menu responses in force.

#include <string_view>
#include <vector>

#include "core/ids.h"
#include "core/input/key_codes.h"

namespace loom {

class RuntimeModule;

RuntimeModule& hotKeysModule();

/// What "?" stands for.
inline constexpr KeyCode kAnyKey = 0x400000;

/// Reads alternatives such as "a|CtrlF5|\|--comment". Those that name no key are left out.
std::vector<KeyCode> exKeysOfText(std::string_view text);
std::vector<KeyCode> exKeysOfResponse(IconId response);
/// The case of a letter counts only without Ctrl and Alt.
bool exKeyIsAmong(KeyCode key, const std::vector<KeyCode>& keys);

/// Replaces the keys of the waiting interaction, and adds those of its perpetual responses.
void exHotKeysRebuild(IconId interaction);
/// The perpetual ones stay.
void exHotKeysClear();
bool exHotKeyIs(KeyCode key);

/// Judges the key, and answers whether a response took it.
bool exHotKeyPress(KeyCode key);

}  // namespace loom
