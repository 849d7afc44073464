#pragma once

// The display object behind runtime_buttons.h.

#include "buttons/button_record.h"
#include "engine/objects/runtime_object.h"

namespace loom {

class RuntimeButton : public DisplayObject {
public:
    /// Blank, for `restoreState` to fill.
    RuntimeButton() = default;
    RuntimeButton(IconId icon, ObjectNumber number, bool enabled, bool isDefault);

    bool belongsToResponse() const { return number_ == ObjectNumber::Button; }
    bool isDefault() const { return isDefault_; }
    bool canBePressed() const { return !isDisabled(state()) && !hidePending_; }
    ButtonId button() const { return button_; }
    const std::string& label() const { return label_; }

    /// Takes the button, its label and its check from the icon.
    void readIcon();
    void setEnabled(bool enabled);
    void setTakesInput(bool takesInput);
    void applyPendingHide();
    void setPointerOver(bool over);
    /// Down, up and the action, without the mouse.
    void click();

    void draw(PaintPass& pass) override;
    DisplayObject* hitTest(Point point) override;
    ObjectHandle hitHandle(Point point) override;
    void reshape(const BoundsChange& change) override;
    void changeEnded() override;
    bool mouseDown(const ObjectMouse& mouse) override;
    void mouseMoved(const ObjectMouse& mouse) override;
    void mouseUp(const ObjectMouse& mouse) override;
    Error saveState(ByteWriter& out) override;
    Error restoreState(ByteReader& in, IconId owner) override;

private:
    ButtonState state() const;
    bool isHidden() const;
    bool looksDifferent(ButtonState over) const;
    /// Sets a flag, and has the button painted if that changes its state. Answers whether it did.
    bool change(bool& flag, bool value);
    void press();
    void release(bool acts);
    void act();

    IconId icon_;
    ObjectNumber number_ = ObjectNumber::Button;
    ButtonId button_;
    ButtonRecord record_;
    std::string label_;
    bool isDefault_ = false;
    bool enabled_ = true;
    bool takesInput_ = true;  ///< Its interaction waits.
    bool hidePending_ = false;
    bool checked_ = false;
    bool pointerOver_ = false;
    bool pressed_ = false;
};

}  // namespace loom
