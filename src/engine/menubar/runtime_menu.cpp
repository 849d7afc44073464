/*
 * Edits menus held as plain vectors of items, looks items up by id or by key, and makes the text
 * that a menu shows. Editing and lookup by id stay within the one menu given, while lookup by key
 * goes down into pop-ups.
 */
#include "engine/menubar/runtime_menu.h"

#include <algorithm>

#include "core/input/key_names.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr size_t kMaxCaption = 59;
constexpr size_t kMaxCaptionWithKey = 54;

}  // namespace

std::string RuntimeMenuItem::textWithKey() const {
    const auto name = key ? keyCodeToText(key, KeyTextOption::MenuStyle) : std::nullopt;
    if (!name || caption.size() > kMaxCaptionWithKey) return caption;
    // The tab counts too: a caption of 54 leaves room for a key name of 4, since 54 + 1 + 4 is 59.
    // With a name of 5 the caption goes alone.
    const std::string text = caption + '\t' + *name;
    return text.size() <= kMaxCaption ? text : caption;
}

RuntimeMenuItem& smenuAppendItem(RuntimeMenu& menu, RuntimeMenuItem item) {
    item.caption = strCopyN(item.caption, kMaxCaption + 1);
    return menu.emplace_back(std::move(item));
}

void smenuSetItemText(RuntimeMenu& menu, int id, std::string_view text) {
    if (RuntimeMenuItem* item = smenuFindItem(menu, id)) item->caption = strCopyN(text, kMaxCaption + 1);
}

bool smenuDeleteItem(RuntimeMenu& menu, int id) {
    // Items that share the id all go.
    return std::erase_if(menu, [id](const RuntimeMenuItem& item) { return item.id == id; }) > 0;
}

RuntimeMenuItem* smenuFindItem(RuntimeMenu& menu, int id) {
    const auto found = std::ranges::find(menu, id, &RuntimeMenuItem::id);
    return found == menu.end() ? nullptr : &*found;
}

std::optional<int> smenuFindByKey(const RuntimeMenu& menu, KeyCode key) {
    for (const RuntimeMenuItem& item : menu) {
        // A disabled title hides its whole pop-up from the search.
        if (item.disabled) continue;
        if (item.key && keyCodesEqualNoCase(item.key, key)) return item.id;
        if (const std::optional<int> below = smenuFindByKey(item.popup, key)) return below;
    }
    return std::nullopt;
}

}  // namespace loom
