#pragma once

#include "buttons/button_editing.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

/// Lets the Text menu and the toolbar style the label of one state of a button.
class LabelTextTarget : public DlgTextTarget {
public:
    LabelTextTarget(ButtonDefinition& button, std::function<void()> changed)
        : button_(button), changed_(std::move(changed)) {}

    void setState(ButtonState state) { state_ = state; }

    DlgTextStyle textStyle() const override {
        return {fontNameGet(style().fontNameId), style().pointSize, style().styleBits.bits(),
                isAntiAliased()};
    }
    void setTextStyle(uint16_t styleBits, uint16_t mask) override {
        change([&](TextStyle& style) {
            txtStyleSetStyleBits(style, FontStyles::fromBits(mask), FontStyles::fromBits(styleBits));
        });
    }
    void setFontName(const std::string& name) override {
        change([&](TextStyle& style) { txtStyleSetFontName(style, name); });
    }
    void setFontSize(int size) override {
        change([&](TextStyle& style) { txtStyleSetSize(style, size); });
    }
    Color textColor() const override { return style().colour; }
    void setTextColor(Color color) override {
        change([&](TextStyle& style) { txtStyleSetColor(style, color); });
    }
    void toggleAntiAlias() override {
        button_.record[state_].flags.set(ButtonStateFlag::AntiAliased, !isAntiAliased());
        changed_();
    }

private:
    const TextStyle& style() const {
        return txtStyleLock(buttonLabelStyle(button_.file, button_.record, state_));
    }
    bool isAntiAliased() const { return button_.record[state_].flags.has(ButtonStateFlag::AntiAliased); }
    void change(const std::function<void(TextStyle&)>& edit) {
        buttonChangeLabelStyle(button_, state_, edit);
        changed_();
    }

    ButtonDefinition& button_;
    std::function<void()> changed_;
    ButtonState state_ = ButtonState::Up;
};

}  // namespace loom
