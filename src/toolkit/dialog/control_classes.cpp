#include "toolkit/dialog/control_classes.h"

#include "platform/controls/control.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

/// The sign that continues a calculation on the next line.
constexpr std::string_view kLineContinuation = "\xAC\r\n";

bool isEnterCharacter(const Message& message) {
    return message.id == Msg::Char && message.character() == '\r';
}

void repeatForParent(const Message& mouse) {
    const Window parent = parentWindow(mouse.window);
    sendMessage(mouse.to(parent).at(mapWindowPoint(mouse.window, parent, mouse.point)));
}

Answer calcEditProc(const Message& message, const WindowProc& next) {
    const Window parent = parentWindow(message.window);
    if (isEnterCharacter(message) && message.isExtendedKey()) {
        postMessage(Message::command(parent, kOkItem));
    } else if (message.id == Msg::KeyDown && message.key() == VirtualKey::Escape) {
        postMessage(Message::command(parent, kCancelItem));
    } else if (message.id == Msg::SysKeyDown && message.key() == VirtualKey::Enter) {
        if (!isEditReadOnly(message.window)) replaceEditSelection(message.window, kLineContinuation);
    } else if (message.id == Msg::SysChar) {
        if (message.character() != '\r') sendMessage(message.to(parent));
    } else if (message.id == Msg::GetDialogCode) {
        DialogCodes codes = DialogCodes::fromBits(uint8_t(next(message))).without(DialogCode::SelectsAll);
        if (message.key() == VirtualKey::Enter) codes.set(DialogCode::WantThisKey);
        return codes.bits();
    } else {
        return next(message);
    }
    return 0;
}

Answer enterEditProc(const Message& message, const WindowProc& next) {
    if (isEnterCharacter(message)) return 0;
    if (message.id != Msg::GetDialogCode || message.key() != VirtualKey::Enter) return next(message);
    postMessage(
        Message::command(parentWindow(message.window), kEnterInEditItem, kEnterInEditNote, message.window));
    return next(message) | raw(DialogCode::WantThisKey);
}

Answer buttonListProc(const Message& message, const WindowProc& next) {
    const Answer answer = next(message);
    if (message.id == Msg::LeftDown || message.id == Msg::LeftUp) repeatForParent(message);
    return answer;
}

Answer toolTipControlProc(const Message& message, const WindowProc& next) {
    if (message.id == Msg::MouseMove) repeatForParent(message);
    return next(message);
}

struct Superclass {
    std::string_view name;
    ControlKind base;
    Answer (*proc)(const Message&, const WindowProc&);
};

constexpr Superclass kSuperclasses[] = {
    {kCalcEditClass, ControlKind::MultiLineEdit, calcEditProc},
    {kEnterEditClass, ControlKind::Edit, enterEditProc},
    {kButtonListClass, ControlKind::List, buttonListProc},
    {kToolTipButtonClass, ControlKind::PushButton, toolTipControlProc},
    {kToolTipComboClass, ControlKind::Combo, toolTipControlProc},
};

}  // namespace

bool registerDialogControlClasses() {
    registerControlClasses();
    return std::ranges::all_of(kSuperclasses, [](const Superclass& superclass) {
        return findWindowClass(superclass.name) ||
               registerSuperclass(superclass.name, standardControlClass(superclass.base), superclass.proc);
    });
}

void watchEditSelection(Window edit) {
    subclassWindow(edit, [](const Message& message, const WindowProc& next) {
        if (message.id == Msg::KeyUp || message.id == Msg::LeftUp) tbarSetDirty();
        return next(message);
    });
}

ButtonWatch::ButtonWatch(Window dialog, int item, std::function<void()> pressed)
    : button_(dlgItem(dialog, item)), pressed_(std::move(pressed)) {
    previous_ = subclassWindow(button_, [this](const Message& message, const WindowProc& next) {
        if (message.id == Msg::LeftDown || message.id == Msg::LeftDoubleClick) {
            clicked_ = held_ = true;
            if (pressed_) pressed_();
        }
        // Before passing it on: the click that it makes may close the dialog that owns this watch.
        if (message.id == Msg::LeftUp) held_ = false;
        return next(message);
    });
}

ButtonWatch::~ButtonWatch() { setWindowProc(button_, previous_); }

}  // namespace loom
