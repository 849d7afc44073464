#include "platform/controls/control.h"

#include "platform/controls/dialog_state.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/dc.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/standard_control.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

struct ControlClass {
    std::string_view name;
    /// The kinds from `first` to `last` share the class; a window made without a spec is of the first.
    ControlKind first;
    ControlKind last;
    StandardControlPtr (*make)(Window, const ControlSpec&);
};

constexpr ControlClass kControlClasses[] = {
    {"static", ControlKind::Label, ControlKind::GroupBox, makeStaticControl},
    {"button", ControlKind::PushButton, ControlKind::RadioButton, makeButtonControl},
    {"edit", ControlKind::Edit, ControlKind::MultiLineEdit, makeEditControl},
    {"listbox", ControlKind::List, ControlKind::List, makeListControl},
    {"combobox", ControlKind::Combo, ControlKind::Combo, makeListControl},
    {"scrollbar", ControlKind::ScrollBar, ControlKind::ScrollBar, makeScrollBarControl},
    {"tabs", ControlKind::TabStrip, ControlKind::TabStrip, makeTabControl},
};

void attachControl(const ControlClass& controlClass, const Message& creation) {
    const auto& windowSpec = creation.payload<const WindowSpec>();
    const auto* given = std::any_cast<ControlSpec>(&windowSpec.parameter);
    const ControlSpec plain{.kind = controlClass.first, .id = windowSpec.id, .text = windowSpec.text};
    const StandardControlPtr control = controlClass.make(creation.window, given ? *given : plain);
    attachWindowData(creation.window, control);
    if (QWidget* widget = control->createWidget()) {
        if (control->has(ControlStyle::Bold)) {
            QFont font = widget->font();
            font.setBold(true);
            widget->setFont(font);
        }
        hostWidget(creation.window, widget);
    }
    control->start();
}

Answer controlProc(const ControlClass& controlClass, const Message& message) {
    if (message.id == Msg::NcCreate) attachControl(controlClass, message);
    const auto control = controlAs<StandardControl>(message.window);
    if (!control) return defaultWindowProc(message);
    const Answer answer = control->handle(message);
    // Painting and queries also arrive in the middle of other work, which must not set handlers off.
    const bool acts = kKeyMessages.contains(message.id) || kMouseMessages.contains(message.id) ||
                      message.id == Msg::SetText || message.id == Msg::SetFocus ||
                      message.id == Msg::KillFocus;
    if (acts) control->sendReports();
    return answer;
}

}  // namespace

Answer StandardControl::handle(const Message& message) {
    QWidget* widget = hostedWidget(window_);
    switch (message.id) {
    case Msg::GetText: message.payload<std::string>() = text(); return 1;
    case Msg::SetText: setText(message.text()); return 1;
    case Msg::GetDialogCode: return dialogCodes(message.key()).bits();
    case Msg::GetFont: return font_.bits();
    case Msg::SetFont:
        font_ = fontOfMessage(message);
        if (widget) widget->setFont(font_ ? toQFont(font_) : QApplication::font());
        invalidateWindow(window_);
        return 0;
    case Msg::SetRedraw:
        if (widget) widget->setUpdatesEnabled(message.flag());
        return 0;
    case Msg::Paint:
        validateWindow(window_);
        if (widget && has(ControlStyle::OwnerDraw)) widget->update();
        return 0;
    case Msg::SetFocus: noteDialogFocus(window_); break;
    case Msg::MouseMove:
        if (!spec_.toolTip.empty()) offerToolTip(window_, clientRect(window_), spec_.toolTip);
        break;
    default: break;
    }
    return widget ? hostedWidgetProc(message) : defaultWindowProc(message);
}

void StandardControl::report(Message message) {
    // A drop-down list and a repeating arrow report outside any message of the control.
    if (reports_.empty()) {
        postCall(window_, [window = window_] {
            if (const auto control = controlAs<StandardControl>(window)) control->sendReports();
        });
    }
    reports_.push_back(std::move(message));
}

void StandardControl::report(ControlNote note) {
    report(Message::command(parentWindow(window_), windowId(window_), raw(note), window_));
}

void StandardControl::sendReports() {
    const StandardControlPtr keepAlive = shared_from_this();
    while (!reports_.empty() && isWindow(window_)) {
        const Message message = std::move(reports_.front());
        reports_.pop_front();
        sendMessage(message);
    }
}

void StandardControl::drawThroughParent(ItemDrawing drawing) const {
    drawing.control = window_;
    setFont(drawing.dc, controlFont(window_));
    sendMessage(Message::withPayload(parentWindow(window_), Msg::DrawItem, drawing));
}

void StandardControl::paintThroughParent(bool pressed) const {
    const PaintScope paint(window_);
    drawThroughParent({.selected = pressed,
                       .focused = focusWindow() == window_,
                       .dc = paint.dc(),
                       .rect = clientRect(window_)});
}

void registerControlClasses() {
    if (findWindowClass(kDialogClass)) return;
    registerDialogClass();
    for (const ControlClass& controlClass : kControlClasses) {
        const bool edit = controlClass.first == ControlKind::Edit;
        registerWindowClass({
            .name = std::string(controlClass.name),
            .proc = [&controlClass](const Message& message) { return controlProc(controlClass, message); },
            .background = SystemColor::ButtonFace,
            .cursor = standardCursor(edit ? StandardCursor::IBeam : StandardCursor::Arrow),
            .doubleClicks = edit || controlClass.first == ControlKind::List,
            .redrawOnResize = true,
        });
    }
}

std::string_view standardControlClass(ControlKind kind) {
    for (const ControlClass& controlClass : kControlClasses) {
        if (kind >= controlClass.first && kind <= controlClass.last) return controlClass.name;
    }
    return {};
}

Window createControl(Window parent, const ControlSpec& spec) {
    registerControlClasses();
    WindowStyles style = WindowStyle::Child;
    style.set(WindowStyle::Visible, spec.visible);
    style.set(WindowStyle::Disabled, !spec.enabled);
    style.set(WindowStyle::TabStop, spec.tabStop);
    const Window control = createWindow({
        .className = spec.className.empty() ? std::string(standardControlClass(spec.kind)) : spec.className,
        .text = spec.text,
        .style = style,
        .rect = spec.rect,
        .parent = parent,
        .id = spec.id,
        .parameter = spec,
    });
    if (spec.kind == ControlKind::Custom) attachWindowData(control, spec);
    return control;
}

const ControlSpec* controlSpecOf(Window control) {
    if (const auto standard = controlAs<StandardControl>(control)) return &standard->spec();
    return windowData<ControlSpec>(control);
}

bool isControlOfKind(Window control, ControlKind kind) {
    const ControlSpec* spec = controlSpecOf(control);
    return spec && spec->kind == kind;
}

void setControlFont(Window control, Font font) { sendMessage({control, Msg::SetFont, font.bits()}); }

Font controlFont(Window control) {
    const Font font(uint32_t(sendMessage(control, Msg::GetFont)));
    return font ? font : interfaceFont();
}

void setControlRedraw(Window control, bool redraw) {
    sendMessage(Message::withFlag(control, Msg::SetRedraw, redraw));
}

std::string plainCaption(std::string_view caption) {
    caption = caption.substr(0, caption.find('\t'));
    std::string plain;
    for (size_t at = 0; at < caption.size();) {
        if (caption[at] == '&') ++at;
        const size_t size = charSizeAt(caption, at);
        plain += caption.substr(at, size);
        at += size;
    }
    return plain;
}

}  // namespace loom
