#pragma once

// The controls of Define Styles that stand for the attributes of one style.

#include "text/styles/style_table.h"
#include "toolkit/dialog/dialog_events.h"

namespace loom {

class StyleControls {
public:
    /// Navigate To can be checked before the style has a Navigate icon, so the dialog looks after these two.
    static constexpr int kNavigateItem = 33;
    static constexpr int kDestinationItem = 26;

    StyleControls(Window dialog, TextStyleId style) : dialog_(dialog), style_(style) {}

    /// Once, before the first style is shown.
    void fill() const;
    void show() const;
    /// Gives the style what a click or a choice asks for, which may take another dialog. True when the style
    /// has changed.
    bool react(const DlgCommand& command) const;
    void draw(const DlgDrawing& drawing) const;

private:
    void showCharacters() const;
    void showInteractivity() const;
    void change(TextStyle& style, int item) const;
    void changeCharacters(TextStyle& style, int item) const;
    void changeInteractivity(TextStyle& style, int item) const;
    void drawSample(Dc dc, const Rect& rect) const;
    bool isChecked(int item) const;

    Window dialog_;
    TextStyleId style_;
};

}  // namespace loom
