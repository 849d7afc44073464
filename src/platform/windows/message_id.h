#pragma once

#include <cstdint>

#include "platform/base/enums.h"

namespace loom {

/// What a message says. Each comment names the accessors of `Message` that apply, and the answer where
/// there is one. Controls and the application name their own messages: `constexpr Msg kMine = Msg(1124)`.
enum class Msg : uint32_t {
    Null = 0x0000,
    Create = 0x0001,           ///< `payload<const WindowSpec>`; `kRefuseCreation` fails the creation
    Destroy = 0x0002,          ///< before the children are destroyed
    Move = 0x0003,             ///< `point`: the client area's corner in the parent's client area
    Size = 0x0005,             ///< `clientSize`, `showState`
    Activate = 0x0006,         ///< `flag`, `otherWindow`; to top-level windows. By default takes the focus
    SetFocus = 0x0007,         ///< `otherWindow`
    KillFocus = 0x0008,        ///< `otherWindow`
    Enable = 0x000A,           ///< `flag`
    SetRedraw = 0x000B,        ///< `flag`
    SetText = 0x000C,          ///< `text`
    GetText = 0x000D,          ///< fills `payload<std::string>`
    Paint = 0x000F,            ///< answered inside a `PaintScope`
    Close = 0x0010,            ///< by default destroys the window
    QueryEndSession = 0x0011,  ///< 0 refuses
    Quit = 0x0012,             ///< `number`: the exit status
    EraseBackground = 0x0014,  ///< `dc`; non-zero when erased
    SystemColorChange = 0x0015,
    EndSession = 0x0016,  ///< `flag`
    ShowWindow = 0x0018,  ///< `flag`
    SettingChange = 0x001A,
    ActivateApp = 0x001C,  ///< `flag`; to all top-level windows
    FontChange = 0x001D,
    CancelMode = 0x001F,     ///< by default releases the capture
    SetCursor = 0x0020,      ///< `otherWindow` under the pointer, `hitArea`; non-zero when it was set
    MouseActivate = 0x0021,  ///< `otherWindow` (the top-level one), `hitArea`; a `MouseActivation`
    ChildActivate = 0x0022,  ///< a child window was placed or shown with activation allowed
    GetMinMaxInfo = 0x0024,  ///< `payload<SizeLimits>`
    DrawItem = 0x002B,       ///< this one to `GetFont` belong to the controls
    MeasureItem = 0x002C,
    SetFont = 0x0030,
    GetFont = 0x0031,
    PositionChanging = 0x0046,  ///< `payload<WindowPosition>`, which may be changed
    PositionChanged = 0x0047,   ///< `payload<WindowPosition>`; by default sends `Move` and `Size`
    CopyData = 0x004A,
    Notify = 0x004E,
    DisplayChange = 0x007E,

    NcCreate = 0x0081,       ///< the first message; as `Create`
    NcDestroy = 0x0082,      ///< the last message
    NcHitTest = 0x0084,      ///< `point` on the screen; a `HitArea`
    NcActivate = 0x0086,     ///< `flag`, `otherWindow`; by default shows the caption active or inactive
    GetDialogCode = 0x0087,  ///< belongs to the controls
    NcMouseMove = 0x00A0,    ///< this one to `NcMiddleDoubleClick`: `point` on the screen, `hitArea`
    NcLeftDown = 0x00A1,
    NcLeftUp = 0x00A2,
    NcLeftDoubleClick = 0x00A3,
    NcRightDown = 0x00A4,
    NcRightUp = 0x00A5,
    NcRightDoubleClick = 0x00A6,
    NcMiddleDown = 0x00A7,
    NcMiddleUp = 0x00A8,
    NcMiddleDoubleClick = 0x00A9,

    KeyDown = 0x0100,  ///< `key`, `isRepeat`, `isExtendedKey`; likewise the other three key messages
    KeyUp = 0x0101,
    Char = 0x0102,  ///< `character`, `isRepeat`, `isExtendedKey`; likewise the other three
    DeadChar = 0x0103,
    SysKeyDown = 0x0104,  ///< with Alt held and Ctrl not, and F10
    SysKeyUp = 0x0105,
    SysChar = 0x0106,
    SysDeadChar = 0x0107,
    ImeComposition = 0x010F,  ///< `text`: what an input method committed; by default posted as `Char`s

    InitDialog = 0x0110,
    Command = 0x0111,           ///< `commandId`, `notification`, `control`
    SysCommand = 0x0112,        ///< `systemCommand`
    Timer = 0x0113,             ///< `timerId`
    HorizontalScroll = 0x0114,  ///< `scrollAction`, `scrollPosition`, `control`
    VerticalScroll = 0x0115,
    InitMenu = 0x0116,  ///< this one to `ControlColorStatic` belong to the menus and controls
    InitMenuPopup = 0x0117,
    MenuSelect = 0x011F,
    EnterIdle = 0x0121,
    ControlColorEdit = 0x0133,
    ControlColorStatic = 0x0138,

    MouseMove = 0x0200,  ///< this one to `MouseWheel`: `point` in the client area, `mouseKeys`
    LeftDown = 0x0201,
    LeftUp = 0x0202,
    LeftDoubleClick = 0x0203,
    RightDown = 0x0204,
    RightUp = 0x0205,
    RightDoubleClick = 0x0206,
    MiddleDown = 0x0207,
    MiddleUp = 0x0208,
    MiddleDoubleClick = 0x0209,
    MouseWheel = 0x020A,  ///< `wheelDelta`; by default works the scroll bars, or goes on to the parent

    ParentNotify = 0x0210,    ///< a button went down in a descendant: `causeId`, `point`
    Sizing = 0x0214,          ///< `hitArea` of the edge, `payload<Rect>` on the screen, which may be changed
    CaptureChanged = 0x0215,  ///< `otherWindow`
    Moving = 0x0216,          ///< as `Sizing`
    EnterSizeMove = 0x0231,
    ExitSizeMove = 0x0232,
    MouseLeave = 0x02A3,  ///< the pointer has gone on to another window

    Cut = 0x0300,  ///< this one to `Undo` belong to the edit control
    Copy = 0x0301,
    Paste = 0x0302,
    Clear = 0x0303,
    Undo = 0x0304,
    RenderFormat = 0x0305,  ///< `clipboardFormat`
    RenderAllFormats = 0x0306,
    DestroyClipboard = 0x0307,

    Call = 0x03FF,  ///< made by `postCall`; reaches no window procedure
    User = 0x0400,
};

/// The messages from `first` to `last`; all of them by default.
struct MessageRange {
    Msg first = Msg::Null;
    Msg last = Msg(UINT32_MAX);

    constexpr MessageRange() = default;
    constexpr MessageRange(Msg only) : first(only), last(only) {}
    constexpr MessageRange(Msg from, Msg to) : first(from), last(to) {}

    constexpr bool contains(Msg id) const { return id >= first && id <= last; }
};

inline constexpr MessageRange kKeyMessages{Msg::KeyDown, Msg::SysDeadChar};
inline constexpr MessageRange kMouseMessages{Msg::MouseMove, Msg::MiddleDoubleClick};
inline constexpr MessageRange kNcMouseMessages{Msg::NcMouseMove, Msg::NcMiddleDoubleClick};

/// The client-area message that matches one of `kNcMouseMessages`, and the reverse.
constexpr Msg clientMouseMessage(Msg id) {
    return Msg(raw(id) - raw(Msg::NcMouseMove) + raw(Msg::MouseMove));
}
constexpr Msg nonClientMouseMessage(Msg id) {
    return Msg(raw(id) - raw(Msg::MouseMove) + raw(Msg::NcMouseMove));
}

}  // namespace loom
