#pragma once

// The menus of a running piece, as plain values. An id that a menu lacks changes nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input/key_codes.h"

namespace loom {

struct RuntimeMenuItem;

/// The titles of the bar, or the items below one of them.
using RuntimeMenu = std::vector<RuntimeMenuItem>;

/// The title that opens the main window's system menu.
inline constexpr int kSystemMenuItem = 32767;

struct RuntimeMenuItem {
    int id = 0;
    std::string caption;
    KeyCode key = 0;
    bool disabled = false;
    bool checked = false;
    RuntimeMenu popup{};

    bool isSeparator() const { return caption.starts_with('-') || caption.starts_with("(-"); }
    /// The caption, and after a tab its key if there is room for that.
    std::string textWithKey() const;
};

/// These two cut the caption to the length that menus allow.
RuntimeMenuItem& smenuAppendItem(RuntimeMenu& menu, RuntimeMenuItem item);
void smenuSetItemText(RuntimeMenu& menu, int id, std::string_view text);

inline void smenuAddSystemMenu(RuntimeMenu& menu) { smenuAppendItem(menu, {kSystemMenuItem, ""}); }
/// Answers whether it had the item.
bool smenuDeleteItem(RuntimeMenu& menu, int id);

/// In this very menu, not in its pop-ups. The pointer lasts until an item is added or deleted.
RuntimeMenuItem* smenuFindItem(RuntimeMenu& menu, int id);

/// The first enabled item, pop-ups included, that has the key in either case.
std::optional<int> smenuFindByKey(const RuntimeMenu& menu, KeyCode key);

}  // namespace loom
