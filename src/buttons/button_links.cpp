/*
 * Ties icons to the buttons of their file. A response keeps a button number in its settings, while
 * the file's default button is kept in a property of the top icon; buttonAssignToIcon serves both.
 * For a response, the old link is released, the new one is counted, and then the area is fitted to
 * the new button. Use counts stay right only if a link is removed through buttonUnlinkIcon before
 * another is set.
 */
#include "buttons/button_links.h"

#include "buttons/button_copying.h"
#include "buttons/button_drawing.h"
#include "buttons/button_store.h"
#include "buttons/host.h"
#include "core/text/string_table.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr int kRemovingReferencesString = 1136;

bool isButtonResponse(IconId icon) { return iconIsValid(icon) && iconAttachKind(icon) == AttachKind::Button; }

// Only adds a use. A use that the icon already holds must be taken off first.
void setButtonOfIcon(IconId response, uint16_t number) {
    iconSetSetting(response, sel::kButtonNumber, number);
    buttonChangeUseCount({response.file(), number}, 1);
}

ButtonId storedDefault(FileIndex file) {
    const ByteView stored = iconPropView(topIcon(file), PropertyTag::ButtonInfo);
    // Without a stored property the default is kNewCourseButton. The file comes from the argument,
    // not from the stored value.
    return {file, stored.empty() ? raw(kNewCourseButton) : readAt(stored, 0).u16()};
}

Error storeDefault(ButtonId id) {
    return iconPropSet(topIcon(id.file()), PropertyTag::ButtonInfo, ByteWriter().u32(id.bits()).view());
}

void refit(IconId response, int grow) {
    // An empty area is left empty, but the response is still refreshed. The area grows before
    // fitting, because buttonFitArea may keep a width or height larger than the button needs.
    if (const Rect area = iconGetResponseRect(response); !area.empty()) {
        const auto& labelOf = buttonHooks().responseLabel;
        const std::string label = labelOf ? labelOf(response) : iconGetTitle(response);
        iconSetResponseRect(response, buttonFitArea(buttonIdOfIcon(response), label, area.inflated(grow)));
    }
    buttonHooks().refreshResponse(response);
}

}  // namespace

ButtonId buttonIdOfIcon(IconId response) {
    if (!iconIsValid(response)) return {};
    return {response.file(), iconGetSetting(response, sel::kButtonNumber)};
}

ButtonId buttonFileDefault(FileIndex file) {
    if (const ButtonId stored = storedDefault(file); buttonExists(stored)) return stored;
    // A default that no longer exists is replaced and stored, so this lookup can write to the
    // file. If storing fails, the next call tries again.
    const ButtonId replacement = builtInButtonId(kNewCourseButton, file);
    (void)storeDefault(replacement);
    return replacement;
}

void buttonAssignToIcon(IconId icon, ButtonId id) {
    // Only the number of `id` counts; the button is looked for in the icon's own file, so it must
    // have been brought there before.
    const ButtonId button(icon.file(), id.number());
    if (icon == topIcon(icon.file())) {
        const ButtonId old = storedDefault(icon.file());
        if (!failed(storeDefault(button))) buttonHooks().defaultButtonChanged(buttonAreaAdjust(old, button));
    } else if (isButtonResponse(icon)) {
        // Worked out before unlinking, which sets the icon's number to 0 and so loses the old
        // button.
        const int grow = buttonAreaAdjust(buttonIdOfIcon(icon), button);
        buttonUnlinkIcon(icon);
        setButtonOfIcon(icon, button.number());
        const auto record = buttonGetRecord(button);
        // refit reads the button from the icon, so the new number must be set by now. A button
        // with images takes its size from them, and the margin change does not apply.
        refit(icon, record && buttonHasCustomGraphic(*record) ? 0 : grow);
    }
}

void buttonUnlinkIcon(IconId icon) {
    if (!isButtonResponse(icon)) return;
    buttonChangeUseCount(buttonIdOfIcon(icon), -1);
    iconSetSetting(icon, sel::kButtonNumber, 0);
}

bool buttonCopyIconButton(IconId from, IconId to) {
    if (!isButtonResponse(from) || !iconIsValid(to)) return true;
    const ButtonId source = buttonIdOfIcon(from);
    const std::optional<ButtonId> brought = buttonBringToFile(source, to.file());
    setButtonOfIcon(to, brought ? brought->number() : 0);
    // False only when an existing button could not be brought over. A source that is itself
    // missing leaves the copy with number 0 and counts as success.
    return brought || !buttonExists(source);
}

int buttonAreaAdjust(ButtonId from, ButtonId to) {
    const auto marginOf = [](ButtonId id) {
        const auto button = buttonGetRecord(id);
        return button && buttonIsMacPushButton(*button) ? kMacButtonMargin : 0;
    };
    // Going from a plain button to a Mac push button gives kMacButtonMargin, the way back gives
    // its negative, and two of the same kind give 0.
    return marginOf(to) - marginOf(from);
}

void buttonClearDeletedRefs(FileIndex file, const std::set<uint16_t>& numbers, bool showProgress) {
    const std::vector<IconId> icons = iconsOfFile(file);
    std::optional<ProgressScope> progress;
    if (showProgress) progress.emplace(strLoadText(kRemovingReferencesString), 0, int(icons.size()), false);
    for (const IconId icon : icons) {
        if (progress) thermAdvance();
        if (!isButtonResponse(icon)) continue;
        const ButtonId id = buttonIdOfIcon(icon);
        // Call this after the buttons are deleted: a number that still has a button in the file is
        // left alone, even if it is in the set.
        if (numbers.contains(id.number()) && !buttonExists(id)) buttonAssignToIcon(icon, {file, 0});
    }
}

void buttonRedrawUsers(ButtonId id) {
    const FileIndex file = buttonFileOf(id);
    for (const IconId icon : iconsOfFile(file)) {
        if (!isButtonResponse(icon) || buttonIdOfIcon(icon).number() != id.number()) continue;
        // With the flag set the response keeps its area and is only refreshed; refit does its own
        // refreshing.
        iconGetResponseFlag(icon) ? buttonHooks().refreshResponse(icon) : refit(icon, 0);
    }
    // The default is the same button as before, so its margin changes by 0.
    if (storedDefault(file).number() == id.number()) buttonHooks().defaultButtonChanged(0);
}

}  // namespace loom
