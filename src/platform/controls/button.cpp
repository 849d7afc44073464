#include "platform/controls/button.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/controls/dialog.h"
#include "platform/qt/standard_control.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

/// Tracks presses itself, so that drawn and standard buttons behave alike; the widget only shows the state.
class ButtonControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget() override {
        if (has(ControlStyle::OwnerDraw)) return nullptr;
        if (spec_.kind == ControlKind::CheckBox) {
            button_ = new QCheckBox;
        } else if (spec_.kind == ControlKind::RadioButton) {
            button_ = new QRadioButton;
            button_->setAutoExclusive(false);
        } else {
            button_ = new QPushButton;
        }
        // Assistive tools press the widget itself.
        QObject::connect(button_, &QAbstractButton::clicked, [this] { noteClick(); });
        markDefault(has(ControlStyle::Default));
        return button_;
    }

    void setText(const std::string& text) override {
        StandardControl::setText(text);
        if (!button_) return invalidateWindow(window_);
        button_->setText(toQString(text));
        button_->setShortcut({});
    }

    Answer handle(const Message& message) override {
        switch (message.id) {
        case Msg::LeftDown:
            setFocusWindow(window_);
            if (focusWindow() != window_) return 0;
            setMouseCapture(window_);
            setPressed(true);
            return 0;
        case Msg::MouseMove:
            if (captureWindow() != window_) break;
            setPressed(clientRect(window_).contains(message.point));
            return 0;
        case Msg::LeftUp:
            if (captureWindow() != window_) return 0;
            release(clientRect(window_).contains(message.point));
            return 0;
        case Msg::KeyDown:
            if (message.key() == VirtualKey::Space) setPressed(true);
            return 0;
        case Msg::KeyUp:
            if (message.key() == VirtualKey::Space) release(pressed_);
            return 0;
        case Msg::Char: return 0;
        case Msg::CaptureChanged: setPressed(false); break;
        case Msg::SetFocus:
        case Msg::KillFocus:
            setPressed(false);
            if (!button_) drawFocusChange(message.id == Msg::SetFocus);
            break;
        case Msg::Enable: invalidateWindow(window_); break;
        case Msg::Paint:
            if (button_) break;
            paintThroughParent(pressed_);
            return 0;
        default: break;
        }
        return StandardControl::handle(message);
    }

    CheckState check() const { return check_; }

    void setCheck(CheckState state) {
        if (spec_.kind == ControlKind::PushButton) return;
        check_ = state;
        if (auto* box = dynamic_cast<QCheckBox*>(button_)) {
            constexpr Qt::CheckState kStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
            box->setCheckState(kStates[raw(state)]);
        } else if (button_) {
            button_->setChecked(state != CheckState::Unchecked);
        }
    }

    void setPressed(bool pressed) {
        if (std::exchange(pressed_, pressed) == pressed) return;
        button_ ? button_->setDown(pressed) : invalidateWindow(window_);
    }

    void markDefault(bool isDefault) {
        spec_.style.set(ControlStyle::Default, isDefault);
        if (auto* push = dynamic_cast<QPushButton*>(button_)) push->setDefault(isDefault);
    }

    void noteClick() {
        if (spec_.kind == ControlKind::CheckBox) setCheck(nextCheck());
        if (spec_.kind == ControlKind::RadioButton) checkAlone();
        report(ControlNote::Clicked);
    }

private:
    void release(bool clicked) {
        setPressed(false);
        if (captureWindow() == window_) releaseMouseCapture();
        if (clicked) noteClick();
    }

    CheckState nextCheck() const {
        if (check_ == CheckState::Unchecked) return CheckState::Checked;
        const bool toMixed = check_ == CheckState::Checked && has(ControlStyle::ThreeState);
        return toMixed ? CheckState::Mixed : CheckState::Unchecked;
    }

    void checkAlone() {
        for (Window other : controlsOfSameGroup(window_)) {
            if (isControlOfKind(other, ControlKind::RadioButton))
                setButtonCheck(other, CheckState::Unchecked);
        }
        setCheck(CheckState::Checked);
    }

    void drawFocusChange(bool focused) const {
        const OwnedDc dc = windowDc(window_);
        drawThroughParent({.focusOnly = true, .focused = focused, .dc = dc, .rect = clientRect(window_)});
    }

    QAbstractButton* button_ = nullptr;
    CheckState check_ = CheckState::Unchecked;
    bool pressed_ = false;
};

}  // namespace

StandardControlPtr makeButtonControl(Window window, const ControlSpec& spec) {
    return std::make_shared<ButtonControl>(window, spec);
}

CheckState buttonCheck(Window button) {
    const auto control = controlAs<ButtonControl>(button);
    return control ? control->check() : CheckState::Unchecked;
}

void setButtonCheck(Window button, CheckState state) {
    if (const auto control = controlAs<ButtonControl>(button)) control->setCheck(state);
}

void clickButton(Window button) {
    const auto control = controlAs<ButtonControl>(button);
    if (!control || !isWindowEnabled(button)) return;
    control->noteClick();
    control->sendReports();
}

void showButtonPressed(Window button, bool pressed) {
    if (const auto control = controlAs<ButtonControl>(button)) control->setPressed(pressed);
}

bool isDefaultButton(Window button) {
    const auto control = controlAs<ButtonControl>(button);
    return control && control->has(ControlStyle::Default);
}

void markDefaultButton(Window button, bool isDefault) {
    if (const auto control = controlAs<ButtonControl>(button)) control->markDefault(isDefault);
}

}  // namespace loom
