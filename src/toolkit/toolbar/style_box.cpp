/*
 * Runs the toolbar's combo box of text styles. tbarShowStyles fills it, selects the entry that
 * fits the selection and stores the function to call; when the author picks an entry,
 * styleBoxChosen hands its name to that function. The box and the function live in one shared
 * state, which styleBoxForget drops together with the toolbar.
 */
#include "toolkit/toolbar/style_box.h"

#include "core/text/string_table.h"
#include "platform/controls/control.h"
#include "platform/controls/list.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

constexpr int kStyleBoxItem = 400;
/// Shown while the selection has no single style.
constexpr std::string_view kBlankEntry = " ";

struct StyleBoxState {
    Window box;
    std::function<void(const std::string&)> apply;
} state;

/// The one named style that the whole selection has; the default style when it has none at all.
std::string_view pickEntry(std::span<const ToolbarStyle> styles) {
    const auto isUsed = [](const ToolbarStyle& style) { return style.use != ToolbarStyle::Use::None; };
    const auto usedCount = std::ranges::count_if(styles, isUsed);
    if (usedCount > 1) return kBlankEntry;
    // With no style in use the default one is picked, and its use is then None, so the test for
    // Part below does not concern it. Two styles in use have already given the blank entry.
    const auto pick = usedCount == 1 ? std::ranges::find_if(styles, isUsed)
                                     : std::ranges::find(styles, true, &ToolbarStyle::isDefault);
    if (pick == styles.end() || pick->name.empty() || pick->use == ToolbarStyle::Use::Part)
        return kBlankEntry;
    return pick->name;
}

// Looking first keeps a name from being listed twice when the styles are shown again.
std::optional<int> findOrAdd(std::string_view text) {
    const std::optional<int> entry = findListEntry(state.box, text);
    return entry ? entry : addListEntry(state.box, text);
}

}  // namespace

Window styleBoxCreate(Window toolbar, const Rect& rect, int toolTip) {
    return state.box = createControl(toolbar, {.kind = ControlKind::Combo,
                                               .id = kStyleBoxItem,
                                               .rect = rect,
                                               .toolTip = strLoadText(toolTip)});
}

void styleBoxForget() { state = {}; }

void styleBoxChosen() {
    const std::optional<int> entry = selectedListEntry(state.box);
    if (!entry || !state.apply) return;
    const std::string name = listEntryText(state.box, *entry);
    // The copy keeps the function alive during its own call, while tbarShowStyles puts another
    // into the state.
    const auto apply = state.apply;  // Applying a style shows the styles anew.
    // The blank entry stands for no style, so picking it changes nothing.
    if (name != kBlankEntry) apply(name);
}

void tbarShowStyles(std::span<const ToolbarStyle> styles, std::function<void(const std::string&)> apply) {
    state.apply = std::move(apply);
    for (const ToolbarStyle& style : styles) {
        if (!style.name.empty()) findOrAdd(style.name);
    }
    // The blank entry joins the list the first time it is needed. Names stay listed until
    // tbarClearStyles empties the box.
    selectListEntry(state.box, findOrAdd(pickEntry(styles)));
}

void tbarClearStyles() {
    clearListEntries(state.box);
    state.apply = {};
}

}  // namespace loom
