#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/enums.h"
#include "platform/base/geometry.h"
#include "platform/drawing/dc_handle.h"
#include "platform/windows/keys.h"
#include "platform/windows/message_id.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// The part of a window that a point lies in.
enum class HitArea : int {
    Refused = -2,      ///< the click is dropped, with a beep
    Transparent = -1,  ///< the window beneath gets it
    Nowhere = 0,
    Client = 1,
    Caption = 2,
    SystemMenu = 3,
    GrowBox = 4,
    Menu = 5,
    HorizontalScroll = 6,
    VerticalScroll = 7,
    MinimizeButton = 8,
    MaximizeButton = 9,
    Left = 10,
    Right = 11,
    Top = 12,
    TopLeft = 13,
    TopRight = 14,
    Bottom = 15,
    BottomLeft = 16,
    BottomRight = 17,
    Border = 18,
    CloseButton = 20,
};

constexpr bool isSizingArea(HitArea area) {
    return area == HitArea::GrowBox || (area >= HitArea::Left && area <= HitArea::BottomRight);
}

enum class MouseActivation { Activate = 1, ActivateAndEat = 2, NoActivate = 3, NoActivateAndEat = 4 };

/// The buttons and keys that were held when a mouse message happened.
enum class MouseKey : uint8_t { Left = 0x01, Right = 0x02, Shift = 0x04, Control = 0x08, Middle = 0x10 };
using MouseKeys = Flags<MouseKey>;
inline constexpr MouseKeys kMouseButtons = MouseKey::Left | MouseKey::Right | MouseKey::Middle;

/// One notch of the mouse wheel.
inline constexpr int kWheelNotch = 120;

/// Other numbers are an application's own, and do nothing by default.
enum class SystemCommand : int {
    Size = 0xF000,
    Move = 0xF010,
    Minimize = 0xF020,
    Maximize = 0xF030,
    Close = 0xF060,
    KeyMenu = 0xF100,  ///< Alt alone or with a character, or F10
    Restore = 0xF120,
};

enum class ShowState { Normal = 0, Minimized = 1, Maximized = 2 };

/// On a horizontal bar, up is left and down is right.
enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, ThumbPosition, ThumbTrack, Top, Bottom, End };

/// Other numbers come from `registerClipboardFormat`.
enum class ClipboardFormat : uint16_t {
    None = 0,
    Text = 1,
    Bitmap = 2,
    MetafilePicture = 3,
    Dib = 8,
    Palette = 9
};

/// What the key and character messages carry.
struct KeyDetails {
    bool repeat = false;    ///< the key was down already
    bool extended = false;  ///< keypad Enter and Divide, and the cursor keys that are not the keypad's
    bool dead = false;      ///< `unicode` is an accent that waits for its letter
    char32_t unicode = 0;   ///< what the key types, also outside the code page; 0 for nothing
};

/// What a window procedure answers.
using Answer = std::intptr_t;
inline constexpr Answer kRefuseCreation = -1;

/// A message for a window. `Msg` says which accessors apply; the static functions make messages.
struct Message {
    Window window;
    Msg id = Msg::Null;
    std::intptr_t first = 0;
    std::intptr_t second = 0;
    Point point;
    Window other;
    std::any data;

    /// Of a message from the queue: when it was put there, and where the pointer was on the screen.
    uint32_t time = 0;
    Point screenPoint;

    bool flag() const { return first != 0; }
    int number() const { return int(first); }
    Window otherWindow() const { return other; }
    Size clientSize() const { return {point.x, point.y}; }
    ShowState showState() const { return ShowState(first); }
    Dc dc() const { return Dc(uint32_t(first)); }
    HitArea hitArea() const { return HitArea(first); }
    MouseKeys mouseKeys() const { return MouseKeys::fromBits(uint8_t(first)); }
    /// Positive away from the user.
    int wheelDelta() const { return int(second); }
    /// The mouse message behind `SetCursor`, `MouseActivate` and `ParentNotify`.
    Msg causeId() const { return Msg(second); }
    VirtualKey key() const { return VirtualKey(first); }
    /// In the program's code page; '?' when it has no such character.
    uint8_t character() const { return uint8_t(first); }
    KeyDetails keyDetails() const {
        const auto* details = std::any_cast<KeyDetails>(&data);
        return details ? *details : KeyDetails{};
    }
    bool isRepeat() const { return keyDetails().repeat; }
    bool isExtendedKey() const { return keyDetails().extended; }
    int commandId() const { return int(first); }
    /// A control's code; 0 from a menu, `kFromAccelerator` from an accelerator.
    int notification() const { return int(second); }
    /// None for a menu, an accelerator and a window's own scroll bars.
    Window control() const { return other; }
    SystemCommand systemCommand() const { return SystemCommand(first); }
    int timerId() const { return int(first); }
    ScrollAction scrollAction() const { return ScrollAction(first); }
    int scrollPosition() const { return int(second); }
    ClipboardFormat clipboardFormat() const { return ClipboardFormat(first); }
    const std::string& text() const { return std::any_cast<const std::string&>(data); }
    /// The sender's object; T is exactly the type that was given to `withPayload`, else this throws.
    template <typename T>
    T& payload() const {
        return *std::any_cast<T*>(data);
    }

    /// The same message for another window, under another id, or at another point.
    [[nodiscard]] Message to(Window target) const;
    [[nodiscard]] Message as(Msg otherId) const;
    [[nodiscard]] Message at(Point otherPoint) const;

    static constexpr int kFromAccelerator = 1;

    static Message withFlag(Window window, Msg id, bool flag, Window other = {}) {
        return {.window = window, .id = id, .first = flag, .other = other};
    }
    static Message withWindow(Window window, Msg id, Window other, Point point = {}) {
        return {.window = window, .id = id, .point = point, .other = other};
    }
    static Message withText(Window window, Msg id, std::string_view text) {
        return {.window = window, .id = id, .data = std::string(text)};
    }
    /// For sending only: the object must outlive the message.
    template <typename T>
    static Message withPayload(Window window, Msg id, T& payload, std::intptr_t first = 0) {
        return {.window = window, .id = id, .first = first, .data = &payload};
    }
    static Message mouse(Window window, Msg id, Point point, MouseKeys keys = {}) {
        return {.window = window, .id = id, .first = keys.bits(), .point = point};
    }
    static Message ofKey(Window window, Msg id, VirtualKey key, KeyDetails details = {}) {
        return {.window = window, .id = id, .first = raw(key), .data = details};
    }
    static Message ofCharacter(Window window, uint8_t character, KeyDetails details = {}) {
        return {.window = window, .id = Msg::Char, .first = character, .data = details};
    }
    static Message command(Window window, int commandId, int notification = 0, Window control = {}) {
        return {.window = window,
                .id = Msg::Command,
                .first = commandId,
                .second = notification,
                .other = control};
    }
    /// `detail` is the `HitArea` that was pressed for `Size` and `Move`, the character for `KeyMenu`.
    static Message system(Window window, SystemCommand command, int detail = 0, Point onScreen = {}) {
        return {.window = window,
                .id = Msg::SysCommand,
                .first = raw(command),
                .second = detail,
                .point = onScreen};
    }
    static Message scroll(Window window, Msg id, ScrollAction action, int position = 0, Window control = {}) {
        return {.window = window, .id = id, .first = raw(action), .second = position, .other = control};
    }
};

using WindowProc = std::function<Answer(const Message&)>;
/// A procedure on top of another, to which it passes what it does not handle.
using ChainedProc = std::function<Answer(const Message&, const WindowProc& next)>;

/// Calls the window's procedure and gives its answer. The procedure may destroy the window.
Answer sendMessage(const Message& message);
inline Answer sendMessage(Window window, Msg id) { return sendMessage({window, id}); }

/// Puts a message at the end of the queue; false when it is for a destroyed window. One for no window
/// only wakes the loop.
bool postMessage(Message message);
inline bool postMessage(Window window, Msg id) { return postMessage({window, id}); }

/// What a window does with a message that its procedure passes on.
Answer defaultWindowProc(const Message& message);

}  // namespace loom
