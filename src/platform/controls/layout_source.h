#pragma once

// The layout files of resources/dialogs/ as a tree. docs/dialog-layouts.md describes the format.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/controls/control_spec.h"

namespace loom {

enum class LayoutKind : uint8_t {
    Dialog,
    Column,
    Row,
    Cells,  ///< The parts of one line, written with '|' between them.
    Buttons,
    Form,
    Grid,
    Stack,
    Page,
    Space,
    Stretch,
    Empty,
    Option,
    Control,  ///< Groups and tabs are controls with children.
};

struct LayoutNode {
    LayoutKind kind = LayoutKind::Empty;
    ControlKind control = ControlKind::Label;
    int id = 0;
    std::string text;
    Flags<ControlStyle> style;
    /// The other words of the line; a word without '=' has an empty value.
    std::map<std::string, std::string, std::less<>> attributes;
    std::vector<LayoutNode> children;

    bool is(ControlKind other) const { return kind == LayoutKind::Control && control == other; }
    bool has(std::string_view attribute) const { return attributes.contains(attribute); }
    std::string word(std::string_view attribute) const;
    int number(std::string_view attribute, int fallback = 0) const;
    /// The pixels of `size=WIDTHxHEIGHT`.
    std::optional<Size> pixelSize() const;
};

/// The tree of a layout, or a message that names the faulty line.
using ParsedLayout = Result<LayoutNode, std::string>;

/// Reads UTF-8 layout text, with its includes. The tree's texts are in the program's code page.
ParsedLayout parseDialogLayout(std::string_view source);

/// Reads the file of resources/dialogs/ whose name starts with this number.
ParsedLayout loadDialogLayout(int number);

/// The numbers of all layout files.
std::vector<int> dialogLayoutNumbers();

}  // namespace loom
