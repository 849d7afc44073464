#include "dialogs/calculation/calc_window.h"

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

constexpr std::string_view kPreferences = "Preferences";
constexpr std::string_view kFaceKey = "CalcFont";
constexpr std::string_view kSizeKey = "CalcSize";
constexpr std::string_view kUsualFace = "Courier New";
constexpr int kUsualSize = 10;

Font sharedFont() {
    const FaceAndSize font = calcWindowFontRead();
    return fontFor({.face = font.face, .height = -pointsToPixels(font.size), .pitchAndFamily = kFixedPitch});
}

/// What the Text menu can do here: choose the face and the size of all the windows.
class SharedFontTarget : public DlgTextTarget {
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
    if (!in.ok()) return std::nullopt;
    return wndptRectFromWorkspace(stored, PlaceOrigin::MainWindow);
}

void storePlacement(IconId icon, const Rect& place) {
    ByteWriter out;
    out.i16(0).rect16(wndptRectToWorkspace(place, PlaceOrigin::MainWindow));
    // Without it the window merely opens in its usual place.
    (void)iconPropSet(icon, PropertyTag::CalcWindowPlacement, out.view());
}

class CalcWindow : public DlgHandler {
    bool onCreate() override {
        if (const auto stored = storedPlacement(icon())) {
            const Size room = wndWorkspaceRect().size();
            resizeWindow(dialog(),
                         {std::max(std::min(stored->width(), room.width), kSmallestWindow.width),
                          std::max(std::min(stored->height(), room.height), kSmallestWindow.height)});
            onPlaceAt(stored->topLeft());
        }
        return iconIsValid(icon());
    }

    bool onFill() override {
        setWindowIcon(dialog(), "glyphs/calc");
        dlgMoveItem(dialog(), kScriptItem, clientRect(dialog()));
        dlgSetItemFont(dialog(), kScriptItem, sharedFont());
        dlgLimitText(dialog(), kScriptItem, kLongestScript);
        refresh();
        dlgSetFocusItem(dialog(), kScriptItem);
        return true;
    }

    bool onValidate(const DlgCommand& command) override { return command.item != kOkItem || store(); }

    void onCloseBox() override {
        if (settle(SaveCalculationMessage::WithKeyHint)) dlgCloseModeless(dialog(), kOkItem);
    }

    void onClosing(int item) override {
        if (item == kOkItem && iconPropHas(icon(), PropertyTag::Calculation)) exContinueAtCalc(icon());
    }

    int onEvent(const DlgEvent& event) override {
        switch (event.code) {
        case DlgEventCode::IconTitleChanged:
        case DlgEventCode::FontSettingsChanged: refresh(); return 1;
        case DlgEventCode::ApplyWithoutAsking: return store();
        case DlgEventCode::AskToApply: return !settle(SaveCalculationMessage::Plain);
        case DlgEventCode::AskToApplyAndClose:
            if (!settle(SaveCalculationMessage::Plain)) return 1;
            dlgCloseModeless(dialog(), kCancelItem);
            return 0;
        default: return 0;
        }
    }

    void onResize(Size client, bool) override {
        dlgMoveItem(dialog(), kScriptItem, Rect::at({}, client));
        keepPlacement();
    }
    void onMove(Point) override { keepPlacement(); }

    void onSizeLimits(SizeLimits& limits) override {
        const int frame = wndFrameInsets(dialog()).left;
        const Rect largest = wndWorkspaceRect().inflated(frame);
        limits = {largest.size(), largest.topLeft(), kSmallestWindow, largest.size()};
    }

    bool toleratesOtherWindows() override { return true; }
    bool wantsTabKey() override { return true; }
    DlgTextTarget* textTarget() override { return &font_; }

    bool isModified() const { return dlgGetItemText(dialog(), kScriptItem) != storedText_; }

    /// A script that the author has not touched follows the new names of what it refers to.
    void refresh() {
        if (storing_) return;
        setWindowText(dialog(), iconQualifiedTitle(icon()));
        const std::string text = iconExpressionText(icon(), PropertyTag::Calculation);
        if (isModified() || text == storedText_) return;
        dlgSetItemText(dialog(), kScriptItem, text);
        storedText_ = dlgGetItemText(dialog(), kScriptItem);
    }

    /// After false the author knows why, and the fault is selected.
    bool store() {
        if (!isModified()) return true;
        if (storing_) return false;
        const ScopedValue storing(storing_, true);
        const ReferenceUpdate references(icon());
        if (!dlgStoreExpression(dialog(), kScriptItem, icon(), PropertyTag::Calculation,
                                CompileMode::Statements)) {
            wndBringToFront(dialog());
            return false;
        }
        storedText_ = dlgGetItemText(dialog(), kScriptItem);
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
        return answer == AlertAnswer::First ? store() : answer == AlertAnswer::Third;
    }

    void keepPlacement() {
        if (isWindowVisible(dialog()) && !isWindowMaximized(dialog()))
            storePlacement(icon(), dlgMainRectOf(dialog()));
    }

    std::string storedText_;
    bool storing_ = false;
    SharedFontTarget font_;
};

Window editorOf(IconId icon) { return dlgItem(calcWindowOf(icon), kScriptItem); }

}  // namespace

void calcWindowRegister() { dlgSetHandler<CalcWindow>(DialogId::Calculation); }

Window calcWindowOf(IconId icon) { return wndFindByTypeId(WindowType::Calculation, icon.bits()); }

std::optional<std::string> calcWindowGetText(IconId icon) {
    return calcWindowOf(icon) ? std::optional(windowText(editorOf(icon))) : std::nullopt;
}

bool calcWindowSetText(IconId icon, std::string_view text) {
    return calcWindowReplace(icon, kWholeEditText, text);
}

std::optional<EditRange> calcWindowSelection(IconId icon) {
    return calcWindowOf(icon) ? std::optional(editSelection(editorOf(icon))) : std::nullopt;
}

bool calcWindowSelect(IconId icon, EditRange range) {
    if (!calcWindowOf(icon)) return false;
    setEditSelection(editorOf(icon), range);
    return true;
}

bool calcWindowReplace(IconId icon, EditRange range, std::string_view text) {
    if (!calcWindowSelect(icon, range)) return false;
    replaceEditSelection(editorOf(icon), text);
    return true;
}

FaceAndSize calcWindowFontRead() {
    const int size = readSettingInt(kPreferences, kSizeKey, kUsualSize);
    return {readSetting(kPreferences, kFaceKey, kUsualFace), size > 0 ? size : kUsualSize};
}

void calcWindowFontWrite(const FaceAndSize& font) {
    writeSetting(kPreferences, kFaceKey, font.face);
    writeSettingInt(kPreferences, kSizeKey, font.size);
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.type == WindowType::Calculation) dlgSetItemFont(entry.window, kScriptItem, sharedFont());
    }
}

}  // namespace loom
