/*
 * Runs the windows in which calculations are typed, and the functions by which other code reads,
 * selects and replaces their text. A window loads the icon's script into a plain edit and, when
 * the module is active, lays the enhanced editor over it; from then on the text is read from that
 * editor, and the plain edit serves to compile it. storedText_ holds the script as last loaded or
 * stored, and comparing with it decides whether there is anything to store or to ask about. OK,
 * the close box and the apply events all end in store(), which writes the calculation to the icon.
 */
#include "dialogs/calculation/calc_window.h"

#include "dialogs/calculation/enhanced_editor.h"

#include "core/alerts/alerts.h"
#include "core/settings/settings.h"
#include "dialogs/properties/expression_fields.h"
#include "dialogs/properties/property_frame.h"
#include "engine/kernel/kernel.h"
#include "platform/base/scope.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/reference_update.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr int kScriptItem = 3;
constexpr int kLongestScript = 32767;
constexpr Size kSmallestWindow{160, 79};
constexpr Size kSmallestEnhancedWindow{170, 119};  ///< Room for the enhanced editor's own bars.

constexpr std::string_view kPreferences = "Preferences";
constexpr std::string_view kFaceKey = "CalcFont";
constexpr std::string_view kSizeKey = "CalcSize";
constexpr std::string_view kUsualFace = "MS Sans Serif";
constexpr int kUsualSize = 8;

Font sharedFont() {
    const FaceAndSize font = calcWindowFontRead();
    return fontFor({.face = font.face, .height = -pointsToPixels(font.size)});
}

/// What the Text menu can do here: choose the face and the size of all the windows.
class SharedFontTarget : public DlgTextTarget {
    // The settings are read on each call, so that setting the face keeps the size now in force,
    // and the other way round.
    DlgTextStyle textStyle() const override { return {calcWindowFontRead().face, calcWindowFontRead().size}; }
    void setFontName(const std::string& name) override { calcWindowFontWrite({name, textStyle().size}); }
    void setFontSize(int size) override { calcWindowFontWrite({textStyle().fontName, size}); }
    void setTextStyle(uint16_t, uint16_t) override {}
    Color textColor() const override { return kBlack; }
    void setTextColor(Color) override {}
    void toggleAntiAlias() override {}
};

std::optional<Rect> storedPlacement(IconId icon) {
    ByteReader in(iconPropView(icon, PropertyTag::CalcWindowPlacement));
    const Rect stored = in.skip(sizeof(int16_t)).rect16();
    // A record too short for the skipped value and the rectangle counts as no placement.
    if (!in.ok()) return std::nullopt;
    return wndptRectFromWorkspace(stored, PlaceOrigin::MainWindow);
}

void storePlacement(IconId icon, const Rect& place) {
    ByteWriter out;
    // The leading zero is the value that storedPlacement() skips. Both functions must keep the
    // same layout and the same origin, or windows would open elsewhere than they were left.
    out.i16(0).rect16(wndptRectToWorkspace(place, PlaceOrigin::MainWindow));
    // Without it the window merely opens in its usual place.
    (void)iconPropSet(icon, PropertyTag::CalcWindowPlacement, out.view());
}

class CalcWindow : public DlgHandler {
    bool onCreate() override {
        if (const auto stored = storedPlacement(icon()))
            placeAsKept(*stored, enhCalcActive() ? kSmallestEnhancedWindow : kSmallestWindow);
        return iconIsValid(icon());
    }

    // The order matters: refresh() puts the script into the plain edit and into storedText_, and
    // the enhanced editor is then created with storedText_. As enhanced_ is still empty during
    // that refresh(), only the plain edit is touched by it.
    bool onFill() override {
        setWindowIcon(dialog(), "glyphs/calc");
        dlgMoveItem(dialog(), kScriptItem, clientRect(dialog()));
        dlgSetItemFont(dialog(), kScriptItem, sharedFont());
        dlgLimitText(dialog(), kScriptItem, kLongestScript);
        refresh();
        // The plain edit stays behind the enhanced editor, holding the text while it is compiled.
        enhanced_ = EnhancedEditor::create(dialog(), icon(), storedText_, iconQualifiedTitle(icon()));
        if (enhanced_) {
            dlgShowItem(dialog(), kScriptItem, false);
            enhanced_->focus();
        } else {
            dlgSetFocusItem(dialog(), kScriptItem);
        }
        return true;
    }

    void onRelease() override {
        // EnhancedEditor has no destructor that ends the module's editor, so resetting the
        // optional alone would leave that editor and its window behind.
        if (enhanced_) enhanced_->destroy();
        enhanced_.reset();
    }

    DlgEditMenuState editMenuState() override {
        if (!enhanced_) return DlgHandler::editMenuState();
        DlgEditMenuState menu;
        menu.allow(EditAction::Undo, enhanced_->canUndo());
        menu.allow(EditAction::Cut, enhanced_->hasSelection());
        menu.allow(EditAction::Copy, enhanced_->hasSelection());
        menu.allow(EditAction::Clear, enhanced_->hasSelection());
        menu.allow(EditAction::Paste, enhanced_->canPaste());
        menu.allow(EditAction::SelectAll, !enhancedText().empty());
        return menu;
    }

    void onEditCommand(EditAction action) override {
        if (!enhanced_) return DlgHandler::onEditCommand(action);
        switch (action) {
        case EditAction::Undo: return enhanced_->undo();
        case EditAction::Cut: return enhanced_->cut();
        case EditAction::Copy: return enhanced_->copy();
        case EditAction::Paste: return enhanced_->paste();
        case EditAction::Clear: return enhanced_->clear();
        case EditAction::SelectAll: return enhanced_->select(0, int(enhancedText().size()));
        }
    }

    /// The enhanced editor is the window's one place for text.
    bool takesPastedText() override { return enhanced_ || DlgHandler::takesPastedText(); }

    std::optional<Answer> onMessage(const Message& message) override {
        // Hands the focus on to the editor that covers the window. The empty answer leaves the
        // message to its usual handling.
        if (message.id == Msg::SetFocus && enhanced_) enhanced_->focus();
        return std::nullopt;
    }

    // OK goes through only once the script is stored, so one that does not compile keeps its
    // window open. Other commands are not held up.
    bool onValidate(const DlgCommand& command) override { return command.item != kOkItem || store(); }

    void onCloseBox() override {
        // Once settled, the window closes as by OK, even when the author gave the changes up.
        if (settle(SaveCalculationMessage::WithKeyHint)) dlgCloseModeless(dialog(), kOkItem);
    }

    void onClosing(int item) override {
        if (item == kOkItem && iconPropHas(icon(), PropertyTag::Calculation)) exContinueAtCalc(icon());
    }

    // The answers differ in sense: ApplyWithoutAsking gives 1 when the script is stored, while the
    // two events that ask give 1 when the author cancelled or the script could not be stored.
    int onEvent(const DlgEvent& event) override {
        switch (event.code) {
        case DlgEventCode::IconTitleChanged:
        case DlgEventCode::FontSettingsChanged: refresh(); return 1;
        case DlgEventCode::ApplyWithoutAsking: return store();
        case DlgEventCode::AskToApply: return !settle(SaveCalculationMessage::Plain);
        case DlgEventCode::AskToApplyAndClose:
            if (!settle(SaveCalculationMessage::Plain)) return 1;
            // Closes as by Cancel, so that onClosing() does not continue at the calculation.
            dlgCloseModeless(dialog(), kCancelItem);
            return 0;
        default: return 0;
        }
    }

    void onResize(Size client, bool) override {
        dlgMoveItem(dialog(), kScriptItem, Rect::at({}, client));
        if (enhanced_) {
            // The host window takes its new size first, because fit() makes the module's editor
            // follow it.
            setWindowRect(enhanced_->window(), Rect::at({}, client));
            enhanced_->fit();
        }
        keepPlacement();
    }
    void onMove(Point) override { keepPlacement(); }

    void onSizeLimits(SizeLimits& limits) override {
        const int frame = wndFrameInsets(dialog()).left;
        // The frame may lie outside the workspace: with a frame of 4 and a workspace of 1000 by
        // 600, the largest window is 1008 by 608, with its corner 4 to the left of and above the
        // workspace.
        const Rect largest = wndWorkspaceRect().inflated(frame);
        limits = {largest.size(), largest.topLeft(), enhanced_ ? kSmallestEnhancedWindow : kSmallestWindow,
                  largest.size()};
    }

    bool toleratesOtherWindows() override { return true; }
    bool wantsTabKey() override { return true; }
    /// The enhanced editor keeps a face and size of its own, in its own preferences.
    DlgTextTarget* textTarget() override { return enhanced_ ? nullptr : &font_; }

public:
    /// What the author sees: the enhanced editor's text, or else the plain edit's.
    std::string script() const { return enhanced_ ? enhancedText() : dlgGetItemText(dialog(), kScriptItem); }

    std::optional<EditRange> selection() const {
        // No selection can be asked of the enhanced editor, so callers get the same answer as for
        // a window that is not open.
        if (enhanced_) return std::nullopt;
        return editSelection(dlgItem(dialog(), kScriptItem));
    }

    void select(EditRange range) {
        if (!enhanced_) return setEditSelection(dlgItem(dialog(), kScriptItem), range);
        const int length = int(enhancedText().size());
        // A negative end means the end of the text, and both ends are kept inside it: in 10 bytes,
        // {4, -1} selects 4 to 10, and {12, 20} gives an empty selection at 10.
        const int end = range.end < 0 ? length : std::min(range.end, length);
        enhanced_->select(std::clamp(range.start, 0, length), end);
    }

    void replace(EditRange range, std::string_view text) {
        if (!enhanced_) {
            setEditSelection(dlgItem(dialog(), kScriptItem), range);
            return replaceEditSelection(dlgItem(dialog(), kScriptItem), text);
        }
        std::string script = enhancedText();
        // The start is bounded because std::string::replace throws when it lies beyond the end.
        // The end is never below the start, so the unsigned difference cannot wrap. In 10 bytes,
        // {2, 5} with a text of 2 bytes replaces 3 bytes, leaves 9 and selects 2 to 4.
        const size_t start = std::min(size_t(std::max(range.start, 0)), script.size());
        const size_t end =
            range.end < 0 ? script.size() : std::clamp(size_t(range.end), start, script.size());
        script.replace(start, end - start, text);
        enhanced_->setText(script);
        enhanced_->select(int(start), int(start + text.size()));
    }

private:
    /// The enhanced editor's text; when the module cannot give it, the script as the plain edit last held it,
    /// so that nothing the author stored is taken for an empty script.
    std::string enhancedText() const {
        return enhanced_->text().value_or(dlgGetItemText(dialog(), kScriptItem));
    }

    // Compares the texts instead of keeping a flag, so a change that was typed and taken back
    // counts as none.
    bool isModified() const { return script() != storedText_; }

    /// A script that the author has not touched follows the new names of what it refers to.
    void refresh() {
        // store() announces its changes while it is still at work, and an event that comes back
        // here must not replace the text under it.
        if (storing_) return;
        setWindowText(dialog(), iconQualifiedTitle(icon()));
        const std::string text = iconExpressionText(icon(), PropertyTag::Calculation);
        // The window title has followed by now in any case, but a script with changes in it is
        // left to the author.
        if (isModified() || text == storedText_) return;
        dlgSetItemText(dialog(), kScriptItem, text);
        // Read back rather than copied from text, so that whatever the edit makes of the script
        // does not count as a change by the author.
        storedText_ = dlgGetItemText(dialog(), kScriptItem);
        if (enhanced_) enhanced_->setText(storedText_);
    }

    /// After false the author knows why, and the fault is selected.
    bool store() {
        // An untouched script is not compiled again.
        if (!isModified()) return true;
        // A second call during the first is refused. The scoped value clears the flag on each way
        // out, the failing one included.
        if (storing_) return false;
        const ScopedValue storing(storing_, true);
        const ReferenceUpdate references(icon());
        // The compiler takes its text from the plain edit, so what was typed in the enhanced
        // editor has to go there first.
        if (enhanced_) dlgSetItemText(dialog(), kScriptItem, enhancedText());
        if (!dlgStoreExpression(dialog(), kScriptItem, icon(), PropertyTag::Calculation,
                                CompileMode::Statements)) {
            showFaultInEditor();
            wndBringToFront(dialog());
            return false;
        }
        // Compiling may have changed the text in the plain edit, so its result becomes both the
        // stored text and the text of the enhanced editor.
        storedText_ = dlgGetItemText(dialog(), kScriptItem);
        if (enhanced_) enhanced_->setText(storedText_);
        // The flag is taken from the property, not from the script, so it is cleared when storing
        // leaves the icon without a calculation.
        iconSetInfo(icon(), sel::kHasCalculation, iconPropHas(icon(), PropertyTag::Calculation));
        iconChanged(icon());
        refreshIconWindows(icon());
        return true;
    }

    /// Asks whether to store any changes. False when the author cancels, or they cannot be stored.
    bool settle(SaveCalculationMessage question) {
        if (!isModified()) return true;
        wndBringToFront(dialog());
        const AlertAnswer answer = alertShow(Alert::SaveCalculation, question, iconQualifiedTitle(icon()));
        // First stores, Third gives the changes up and still answers true, and any other answer is
        // a cancel. Giving up does not reset the text: while the window stays open, it still
        // counts as modified.
        return answer == AlertAnswer::First ? store() : answer == AlertAnswer::Third;
    }

    /// The compiler selected the fault in the plain edit, which may also have offered to change the text.
    void showFaultInEditor() {
        if (!enhanced_) return;
        const EditRange fault = editSelection(dlgItem(dialog(), kScriptItem));
        // The fault's offsets refer to the text of the plain edit, so that text must be in the
        // enhanced editor before the range is selected.
        enhanced_->setText(dlgGetItemText(dialog(), kScriptItem));
        enhanced_->select(fault.start, fault.end);
        enhanced_->focus();
    }

    // A maximized window is skipped so that its size does not replace the ordinary placement, and
    // a hidden one because its place is not yet the author's.
    void keepPlacement() {
        if (isWindowVisible(dialog()) && !isWindowMaximized(dialog()))
            storePlacement(icon(), dlgMainRectOf(dialog()));
    }

    // The script as the plain edit gave it back after the last load or store, the measure for
    // isModified().
    std::string storedText_;
    // True while store() runs; it keeps refresh() and a second store() out.
    bool storing_ = false;
    SharedFontTarget font_;
    // Empty until onFill() creates it, and it stays empty when the module is inactive or refuses.
    // The methods that touch the text ask it first to know which editor holds the script.
    std::optional<EnhancedEditor> enhanced_;
};

// Looked up anew for each call and null when the icon's window is not open, so the functions below
// test it before use.
std::shared_ptr<CalcWindow> windowOf(IconId icon) { return dlgHandlerAs<CalcWindow>(calcWindowOf(icon)); }

}  // namespace

void calcWindowRegister() { dlgSetHandler<CalcWindow>(DialogId::Calculation); }

// The icon's bits serve as the window's id, which ties a window to its icon.
Window calcWindowOf(IconId icon) { return wndFindByTypeId(WindowType::Calculation, icon.bits()); }

std::optional<std::string> calcWindowGetText(IconId icon) {
    const auto window = windowOf(icon);
    return window ? std::optional(window->script()) : std::nullopt;
}

bool calcWindowSetText(IconId icon, std::string_view text) {
    return calcWindowReplace(icon, kWholeEditText, text);
}

std::optional<EditRange> calcWindowSelection(IconId icon) {
    const auto window = windowOf(icon);
    return window ? window->selection() : std::nullopt;
}

bool calcWindowSelect(IconId icon, EditRange range) {
    const auto window = windowOf(icon);
    if (!window) return false;
    window->select(range);
    return true;
}

bool calcWindowReplace(IconId icon, EditRange range, std::string_view text) {
    const auto window = windowOf(icon);
    if (!window) return false;
    window->replace(range, text);
    return true;
}

FaceAndSize calcWindowFontRead() {
    const int size = readSettingInt(kPreferences, kSizeKey, kUsualSize);
    // A size of 0 or less in the settings becomes 8, while 12 is kept as it is.
    return {readSetting(kPreferences, kFaceKey, kUsualFace), size > 0 ? size : kUsualSize};
}

void calcWindowFontWrite(const FaceAndSize& font) {
    writeSetting(kPreferences, kFaceKey, font.face);
    writeSettingInt(kPreferences, kSizeKey, font.size);
    // The settings must be written before this loop, because sharedFont() reads them again for
    // each window. In a window with the enhanced editor only the plain edit behind it changes its
    // font.
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.type == WindowType::Calculation) dlgSetItemFont(entry.window, kScriptItem, sharedFont());
    }
}

}  // namespace loom
