#pragma once

// What a control is made from: a line of a dialog layout, or a description written in code.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/enums.h"
#include "platform/base/geometry.h"

namespace loom {

enum class ControlKind : uint8_t {
    Label,
    Picture,
    Separator,
    GroupBox,
    PushButton,
    CheckBox,
    RadioButton,
    Edit,
    MultiLineEdit,
    List,
    Combo,
    ScrollBar,
    TabStrip,
    Custom,  ///< A window of one of the program's own classes.
};

enum class ControlStyle : uint32_t {
    Default = 1 << 0,        ///< The push button that Enter presses.
    OwnerDraw = 1 << 1,      ///< The parent draws this label, push button, list or combo box.
    ThreeState = 1 << 2,     ///< Clicks take a check box through the mixed state too.
    ReadOnly = 1 << 3,       ///< Edits.
    Password = 1 << 4,       ///< Single-line edits.
    NoWrap = 1 << 5,         ///< A multi-line edit scrolls sideways.
    WantReturn = 1 << 6,     ///< Enter starts a new line in a multi-line edit.
    KeepSelection = 1 << 7,  ///< An edit shows its selection also without the focus.
    Borderless = 1 << 8,     ///< Edits and lists.
    Sorted = 1 << 9,         ///< Lists and combo boxes.
    MultiSelect = 1 << 10,   ///< Lists.
    Editable = 1 << 11,      ///< A combo box whose text can be typed.
    Wrap = 1 << 12,          ///< A label of several lines.
    AlignCenter = 1 << 13,   ///< Labels and single-line edits.
    AlignRight = 1 << 14,    ///< Labels and single-line edits.
    Sunken = 1 << 15,        ///< A label in a frame.
    Literal = 1 << 16,       ///< '&' in a label is no mnemonic.
    Bold = 1 << 17,
    Inverted = 1 << 18,  ///< A label in the window colour on the text colour.
    Vertical = 1 << 19,  ///< Separators and scroll bars.
    /// An edit that holds a file name or path: a name beyond the code page, held under its alias, shows
    /// as the host writes it, and such a character typed comes in as its alias.
    FileName = 1 << 20,
};

/// An entry that a list or combo box starts with.
struct ListOption {
    int value = 0;
    std::string text;
};

/// Items with a fixed meaning in every dialog.
inline constexpr int kOkItem = 1;
inline constexpr int kCancelItem = 2;

struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    int id = 0;
    std::string text;
    Rect rect;  ///< In the parent's client coordinates.
    Flags<ControlStyle> style;
    bool visible = true;
    bool enabled = true;
    bool tabStop = false;
    /// A class derived from the kind's standard class, or the class of a custom control.
    std::string className;
    /// Means what the custom class says.
    uint32_t customStyle = 0;
    /// Radio buttons with the same number exclude each other.
    int group = 0;
    std::string toolTip;
    std::vector<ListOption> options;
};

}  // namespace loom
