#pragma once

#include <cstdint>

namespace loom {

/// What the engine raises when something that expressions read has changed. Dependency lists store these.
enum class RuntimeEvent : uint8_t {
    None = 0,
    VariableChanged = 1,
    MatchedEver = 2,
    Timer = 3,
    Motion = 4,
    Display = 5,
    MouseButton = 6,
    CursorMoved = 7,
    KeyState = 8,
    KeyPress = 9,
    ResponseJudged = 12,
    EntryText = 13,
    PathTaken = 14,
    ResponseArea = 15,
    IconEntered = 16,
    FunctionChanged = 17,
    Page = 18,
    CallStack = 19,
    PageHistory = 20,
    MediaPosition = 21,
    MediaPlaying = 22,
    Navigation = 23,
    MediaRate = 24,
    MediaLength = 25,
};

}  // namespace loom
