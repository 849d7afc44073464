/*
 * Applies and removes text styles on the selected texts, and reports which styles they use.
 * Changes run through formatSelectedTexts(), which wraps them in undo, repainting and layout, so
 * the callers supply just the operation on one text. In the other direction, tbNotifyStyles()
 * merges the usage of the selected texts and passes it to the toolbar and to a watcher; a choice
 * in the toolbar comes back through chooseToolbarStyle(). A separate target object lets dialogs
 * read and set the text attributes of the selection.
 */
#include "displayedit/typing/named_styles.h"

#include "displayedit/host.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_editing.h"
#include "graphics/screen/presentation_screen.h"
#include "text/formatting/style_items.h"
#include "text/formatting/text_formatting.h"
#include "text/object/host.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// There is room for one watcher: setting another replaces it.
std::function<void(const StyleUsage&)> styleWatch;

FileIndex editedFile() { return textFileOfIcon(dispEditCurrentIcon()); }

void formatSelectedTexts(const std::function<void(TextObject&)>& format) {
    tbForEachSelected<EditableText>([&](EditableText& text) {
        // Recorded before textToFormat(), which may select the whole text, so that undo brings
        // back the author's selection.
        text.recordUndo();
        text.invalidate();
        format(text.textToFormat());
        if (textObjectHosts().refreshTextLinks) textObjectHosts().refreshTextLinks(text.text());
        text.relayout();
        text.invalidate();
    });
    tbRefitGroups();
    // Closed once after the loop, so the change to several texts is undone as one step.
    tbUndoCloseStep();
    tbShowChanges();
}

/// Takes away the styles of these kinds that the text uses.
void removeStyles(TextObject& text, const std::function<bool(TextStyleKind)>& ofKind) {
    // Looked up once, before any style is removed.
    const StyleUsage used = textObjStylesUsed(text);
    for (const TextStyleId style : txtStylesOf(text.fileIndex)) {
        if (ofKind(txtStyleLock(style).kind) && used.get(style.number()) != StyleUse::Unused)
            textObjRemoveStyle(text, style);
    }
}

void removeAllStyles(TextObject& text) {
    // Unlike removeNamedStyles(), this also takes the author's own formatting and leaves just the
    // paragraph and default copy kinds.
    removeStyles(text, [](TextStyleKind kind) {
        return kind != TextStyleKind::Paragraph && kind != TextStyleKind::DefaultCopy;
    });
}

/// The author's own formatting, which is no named style, stays.
void removeNamedStyles(TextObject& text) {
    removeStyles(text, [](TextStyleKind kind) { return kind == TextStyleKind::Named; });
}

void askForLinkIfNeeded(TextStyleId style) {
    const TextObject* text = tbGetEditText();
    // The author is asked when the style makes text interactive but has no link, and just for a
    // non-empty selection in the text being edited.
    const bool leadsNowhere = txtStyleLock(style).sets(TextAttribute::Interactivity) && !txtStyleLink(style);
    if (leadsNowhere && text && !text->selection.empty()) editorHooks().editTextLink();
}

/// A style that is chosen in the toolbar takes the place of the other named styles.
void chooseToolbarStyle(const std::string& name) {
    const TextStyleId standard = defaultTextStyle(editedFile());
    const TextStyleId style =
        name == txtStyleName(standard) ? standard : txtStyleFindByName(editedFile(), name);
    // Done before the name is checked, so the focus returns to the presentation even if no such
    // style exists.
    wndSetFocus(screenWindow());
    if (!style) return;
    formatSelectedTexts([&](TextObject& text) {
        removeNamedStyles(text);
        // Choosing the standard style adds nothing: taking away the named ones is enough.
        if (style != standard) textObjAddStyle(text, style);
    });
    askForLinkIfNeeded(style);
}

void showStylesInToolbar(const StyleUsage& used) {
    std::vector<ToolbarStyle> listed;
    for (const TextStyleId style : txtStylesOf(editedFile())) {
        const TextStyleKind kind = txtStyleLock(style).kind;
        if (kind == TextStyleKind::Paragraph || kind == TextStyleKind::DefaultCopy) continue;
        const StyleUse use = used.get(style.number());
        // Styles that are not named are listed with an empty name, so they still show up as in
        // use.
        listed.push_back({.name = kind == TextStyleKind::Named ? txtStyleName(style) : "",
                          .isDefault = style.number() == kDefaultStyleNumber,
                          .use = use == StyleUse::Unused ? ToolbarStyle::Use::None
                                 : use == StyleUse::Used ? ToolbarStyle::Use::Whole
                                                         : ToolbarStyle::Use::Part});
    }
    tbarShowStyles(listed, chooseToolbarStyle);
}

class EditorTextTarget : public DlgTextTarget {
    DlgTextStyle textStyle() const override {
        const TextSettings text = tbGetAttributes().text;
        return {text.face, text.size, text.styles.bits(), text.smooth};
    }

    void setTextStyle(uint16_t styleBits, uint16_t mask) override {
        // Bits of the mask that are no known font style are dropped, and styles outside the mask
        // keep their state.
        const FontStyles which = FontStyles::fromBits(mask) & kAllFontStyles;
        tbSetAttributes(maskOf(which), {.text = {.styles = FontStyles::fromBits(styleBits)}});
    }

    void setFontName(const std::string& name) override {
        tbSetAttributes(Attribute::Face, {.text = {.face = name}});
    }
    void setFontSize(int size) override { tbSetAttributes(Attribute::FontSize, {.text = {.size = size}}); }
    Color textColor() const override { return tbGetAttributes().style.penColor; }
    void setTextColor(Color color) override { tbApplyColour(color, ColorRole::Pen); }

    void toggleAntiAlias() override {
        const KnownAttributes now = tbGetAttributes(Attribute::Smoothing);
        // If the selected texts differ, nothing is known and smoothing is turned on for them; if
        // they agree, it is flipped.
        tbSetAttributes(Attribute::Smoothing, {.text = {.smooth = now.known.empty() || !now.text.smooth}});
    }
};

}  // namespace

StyleUsage tbStylesInUse() {
    std::optional<StyleUsage> all;
    tbForEachSelected<EditableText>([&](EditableText& text) {
        const StyleUsage used = textObjStylesUsed(text.textToFormat());
        // The first text supplies the starting value, so its usage is not merged with a blank one.
        // With no text selected the result is blank.
        if (!all) all = used;
        all->merge(used);
    });
    return all.value_or(StyleUsage());
}

void tbWatchStyles(std::function<void(const StyleUsage&)> watch) { styleWatch = std::move(watch); }

void tbNotifyStyles() {
    const StyleUsage used = tbStylesInUse();
    if (dispEditCurrentIcon()) showStylesInToolbar(used);
    // Calls a copy, so the watcher may replace or clear styleWatch while it runs.
    if (const auto watch = styleWatch) watch(used);
}

void tbApplyNamedStyle(TextStyleId style) {
    formatSelectedTexts([style](TextObject& text) { textObjAddStyle(text, style); });
    askForLinkIfNeeded(style);
}

void tbRemoveNamedStyle(TextStyleId style) {
    formatSelectedTexts([style](TextObject& text) { textObjRemoveStyle(text, style); });
}

void tbRemoveAllStyles() { formatSelectedTexts(removeAllStyles); }

DlgTextTarget& tbTextTarget() {
    static EditorTextTarget target;
    return target;
}

}  // namespace loom
