#pragma once

// The buttons that are the same in every file: twelve standard ones, and the glyphs of the program's windows.

#include <vector>

#include "buttons/button_record.h"

namespace loom {

/// Responses store these numbers.
enum class BuiltInButton : uint16_t {
    Windows31Push = 0,
    MacPush,
    Windows31Check,
    MacCheck,
    Windows31Radio,
    MacRadio,
    WindowsPush,
    WindowsCheck,
    WindowsRadio,
    NativePush,
    NativeCheck,
    NativeRadio,

    // 24 x 22
    JumpToStart = 12,
    JumpToEnd,
    Stop,
    FastReverse,
    SlowReverse,
    Reverse,
    FrameBackward,
    Pause,
    FrameForward,
    Play,
    FastForward,
    SlowMotion,
    Restart,
    Reset,
    ShowInvisible,
    RestartFromFlag,
    ResetToFlag,
    StepInto,
    StepOver,
    TraceOn,
    TraceOff,
    Loop,

    // 43 x 26
    StateUp = 34,
    StateUpChecked,
    StateDown,
    StateDownChecked,
    StateOver,
    StateOverChecked,
    StateDisabled,
    StateDisabledChecked,

    // 24 x 22
    ShowTrace = 42,
    HideTrace,

    // 16 x 20
    SortAscending = 44,
    SortDescending,

    // 20 x 19
    ArrowUp = 46,
    ArrowDown,
    ArrowLeft,
    ArrowRight,

    // 16 x 16
    Plus = 50,
    Minus,
};
inline constexpr uint16_t kBuiltInButtonCount = 52;

/// What a new course gives its new Button responses.
inline constexpr BuiltInButton kNewCourseButton = BuiltInButton::WindowsPush;

/// Number 0 is a button too, so never test a `ButtonId` as a `bool`.
constexpr ButtonId builtInButtonId(BuiltInButton button, FileIndex file = FileIndex::None) {
    return {file, raw(button)};
}
constexpr bool buttonIsStandard(ButtonId id) { return id.number() < kBuiltInButtonCount; }

/// The `picture` of a standard button.
enum class ButtonStyle : uint16_t {
    Windows31Push = 1,
    MacPush,
    WindowsPush,
    WindowsCheck,
    WindowsRadio,
    NativePush,
    Windows31Check,
    Windows31Radio,
    MacCheck,
    MacRadio,
    NativeCheck,
    NativeRadio,
};

/// A Macintosh push button keeps this much room on every side for the ring of the default button.
inline constexpr int kMacButtonMargin = 4;

/// Never a native one.
ButtonStyle buttonStyleOnPlatform(const ButtonRecord& button);
bool buttonIsMacPushButton(const ButtonRecord& button);
/// The check box and the radio button of the Windows look.
bool buttonIsCheckStyle(const ButtonRecord& button);

/// The standard buttons, in the order in which they are offered.
std::vector<BuiltInButton> standardButtons();

ButtonRecord builtInButtonRecord(BuiltInButton button);
ButtonInfo builtInButtonInfo(BuiltInButton button);
/// The artwork of a glyph button; empty for other buttons.
std::string buttonGlyphArt(const ButtonRecord& button);

}  // namespace loom
