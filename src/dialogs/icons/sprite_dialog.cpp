// "Properties: Sprite Icon": the sprite's type and plug-in, its colours and the plug-in's own options, the
// Display page and the Layout page. The plug-in's options are edited in the asset while the dialog is
// open; OK keeps them and Cancel ends the editing without them.
#include "dialogs/icons/sprite_dialog.h"

#include "components/assets/asset_registry.h"
#include "components/host/sprite_callbacks.h"
#include "components/registry/registrations.h"
#include "components/registry/registry.h"
#include "components/sprites/sprite_assets.h"
#include "core/alerts/alerts.h"
#include "core/symbols.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/pickers/color_dialog.h"
#include "dialogs/positioning/display_page.h"
#include "engine/executors/display_icon.h"
#include "engine/presentation/presentation_window.h"
#include "lang/values/conversion.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/printing/printing.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

enum Item {
    kGlyphItem = 16,
    kOpenItem = 17,
    kOptionsItem = 18,
    kAboutItem = 19,
    kModeItem = 54,
    kForegroundSwatch = 56,
    kForegroundLabel = 57,
    kBackgroundSwatch = 58,
    kBackgroundLabel = 59,
    kNameItem = 62,
    kSymbolItem = 64,
    kFileItem = 66,
};

constexpr DisplayNumbering kDisplayNumbering{.fields = 43, .options = 41, .textOptions = false};
constexpr int kLayoutOffset = 19;
/// The printed mode, followed by the names of the modes.
constexpr int kModeLine = 5301;

// Bits of the asset type's "assetCaps" that the dialog offers.
constexpr int32_t kOpens = KOV_SPRITE_CAP_EDITOR;
constexpr int32_t kHasOptions = KOV_ASSET_CAP_HAS_EDITOR;
constexpr int32_t kHasAbout = KOV_ASSET_CAP_HAS_ABOUT;
constexpr int32_t kDrawsThumbnail = KOV_SPRITE_CAP_THUMBNAIL;

constexpr std::string_view kDirectToStage = "directToStage";
constexpr Color kDefaultForeground = Color::rgb(0, 0, 0);
constexpr Color kDefaultBackground = Color::rgb(255, 255, 255);

struct Swatch {
    int item;
    PropertyTag tag;
    Color fallback;
};
constexpr Swatch kSwatches[] = {
    {kForegroundSwatch, PropertyTag::SpriteForeground, kDefaultForeground},
    {kBackgroundSwatch, PropertyTag::SpriteBackground, kDefaultBackground},
};

/// Stored as red, green, blue and a zero byte.
Color storedColor(IconId icon, const Swatch& swatch) {
    const ByteView bytes = iconPropView(icon, swatch.tag);
    if (bytes.size() < 3) return swatch.fallback;
    return Color::rgb(bytes[0], bytes[1], bytes[2]);
}

Error storeColor(IconId icon, const Swatch& swatch, Color color) {
    const uint8_t bytes[] = {color.red(), color.green(), color.blue(), 0};
    return iconPropSet(icon, swatch.tag, bytes);
}

std::string pluginFileName(const AssetType& type) {
    const std::string path = kovRegText(type.fileEntry.get(), regkey::kFileName).value_or("");
    return path.substr(path.find_last_of("\\/") + 1);
}

class SpriteDialog : public DisplayPageDialog {
public:
    SpriteDialog()
        : DisplayPageDialog(
              {item::title().printedAs(kTitleLabel), item::list(kModeItem, sel::kSpriteDrawMode)},
              kDisplayNumbering, kLayoutOffset) {}

    /// In texts of its own, not those of the Interaction dialog; a mode without a name, as a damaged course
    /// can hold, prints no line.
    void printOwnLines(IconId sprite) const override {
        const int mode = int(iconGetInfo(sprite, sel::kSpriteDrawMode));
        if (const std::string& name = strLoadText(kModeLine + mode + 1); !name.empty())
            printTextLine(fmtPrintf(strLoadText(kModeLine), name), 1);
    }

protected:
    // The asset is made before the dialog keeps its copy of the icon for Cancel, which takes back what was
    // edited, not what making the asset stored in the icon.
    bool onCreate() override {
        SpriteAssetNode* node = nullptr;
        if (iconIsValid(icon()) && spriteGetAsset(icon(), SpriteNewMedia::Engine, &node) != KOV_OK)
            return false;
        return DisplayPageDialog::onCreate();
    }

    bool onFill() override {
        SpriteAssetNode* node = nullptr;
        if (spriteGetAsset(icon(), SpriteNewMedia::Engine, &node) != KOV_OK) return false;
        const AssetType* type = spriteTypeOf(icon());
        const int32_t caps = type ? type->caps : 0;
        caps_ = caps;
        dlgShowItem(dialog(), kOptionsItem, caps & kHasOptions);
        dlgShowItem(dialog(), kAboutItem, caps & kHasAbout);
        dlgShowItem(dialog(), kOpenItem, caps & kOpens);
        if (!(caps & kOpens)) glyphTakesOpensPlace();
        (void)node->bounds(defaultRect_);
        if (type) {
            dlgSetItemText(dialog(), kNameItem, type->displayName);
            dlgSetItemText(dialog(), kSymbolItem, type->name);
            dlgSetItemText(dialog(), kFileItem, pluginFileName(*type));
        }
        directAtOpen_ = directToStage();
        setSetting(sel::kDirectToScreen, directAtOpen_ > 0);
        return DisplayPageDialog::onFill();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kOpenItem)) return openEditor();
        if (command.clicked(kOptionsItem)) runOptions();
        if (command.clicked(kAboutItem)) showAbout();
        if (command.clicked(kDisplayNumbering.options + kDirectToScreenItem)) giveDirectToStage();
        for (const Swatch& swatch : kSwatches)
            if (command.clicked(swatch.item)) chooseColor(swatch);
        DisplayPageDialog::onChanged(command);
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        for (const Swatch& swatch : kSwatches)
            if (drawing.item == swatch.item)
                return (void)drawPictureWell(drawing, storedColor(icon(), swatch));
        DisplayPageDialog::onDrawItem(drawing);
    }

    void onDrawItemFocus(const DlgDrawing& drawing, bool focused) override {
        constexpr SwatchLabel kLabels[] = {{kForegroundSwatch, kForegroundLabel},
                                           {kBackgroundSwatch, kBackgroundLabel}};
        if (!drawSwatchFocus(dialog(), drawing, focused, kLabels))
            DisplayPageDialog::onDrawItemFocus(drawing, focused);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        SpriteAssetNode* node = spriteTableFind(icon());
        if (!node || !(caps_ & kDrawsThumbnail)) return;
        KovPtr<KovGraphics> context;
        if (kovNewDrawContext(dc, {}, context) == KOV_OK) (void)node->thumbnail(context.get(), inside);
    }

    void onCancel() override {
        if (SpriteAssetNode* node = spriteTableFind(icon())) {
            if (edited_) (void)node->finishEdit(false);
            setDirectToStage(directAtOpen_);
        }
        edited_ = false;
        DisplayPageDialog::onCancel();
    }

    void onClosing(int item) override {
        if (!wasCancelled() && !iconGone()) applyEdits();
        DisplayPageDialog::onClosing(item);
    }

private:
    static constexpr int kDirectToScreenItem = 11;

    int32_t directToStage() {
        SpriteAssetNode* node = spriteTableFind(icon());
        Value value;
        if (!node || node->getProp(symIntern(kDirectToStage), value) != KOV_OK) return 0;
        return valueToInteger(value);
    }

    void setDirectToStage(int32_t value) {
        if (SpriteAssetNode* node = spriteTableFind(icon()))
            (void)node->setProp(symIntern(kDirectToStage), Value(value));
    }

    void giveDirectToStage() { setDirectToStage(setting(sel::kDirectToScreen) ? 1 : 0); }

    /// Each press opens the plug-in's options again; the editing that OK or Cancel ends holds one use of
    /// the asset however often they were opened.
    void runOptions() {
        SpriteAssetNode* node = spriteTableFind(icon());
        if (!node) return;
        giveDirectToStage();
        if (node->editProps() == KOV_OK) {
            if (edited_) node->dropUse();
            edited_ = true;
        }
        repaintPicture();
        setSetting(sel::kDirectToScreen, directToStage() > 0);
        items().load(kDisplayNumbering.options + kDirectToScreenItem);
    }

    void showAbout() {
        if (SpriteAssetNode* node = spriteTableFind(icon())) (void)node->about();
    }

    void chooseColor(const Swatch& swatch) {
        const std::optional<Color> color = colorDialogRun(storedColor(icon(), swatch));
        if (!color) return;
        // A colour that does not fit beside the icon's other properties is not kept, and the author is told.
        if (failed(storeColor(icon(), swatch, *color))) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            return;
        }
        dlgInvalidateItem(dialog(), swatch.item);
    }

    /// The asset keeps what was edited, and the icon what the asset stores; a new default rectangle
    /// gives the sprite its size afresh.
    void applyEdits() {
        SpriteAssetNode* node = spriteTableFind(icon());
        if (!node) return;
        // What the author set under Direct to Screen is kept with the asset's properties.
        if (directToStage() != directAtOpen_) {
            node->changed(KOV_ASSET_CHANGED_PROPERTIES);
            (void)node->saveProps();
        }
        if (!edited_) return;
        edited_ = false;
        (void)node->finishEdit(true);
        (void)node->saveProps();
        (void)node->saveMedia();
        node->resetBounds();
        Rect now;
        if (node->bounds(now) == KOV_OK && now != defaultRect_)
            (void)iconPropDelete(icon(), PropertyTag::DisplaySize);
    }

    /// Without Open, the icon's glyph stands at the bottom of the left column, where Open would be.
    void glyphTakesOpensPlace() {
        const Rect open = dlgGetItemRect(dialog(), kOpenItem);
        const Rect glyph = dlgGetItemRect(dialog(), kGlyphItem);
        dlgMoveItem(dialog(), kGlyphItem, Rect::at({glyph.left, open.bottom - glyph.height()}, glyph.size()));
    }

    /// Open: what was edited is kept, and the plug-in's editor opens on the asset.
    void openEditor() {
        const IconId sprite = icon();
        DlgHandler::onCommand({kOkItem, DlgCommandKind::Clicked});
        spriteEditIcon(sprite);
    }

    int32_t caps_ = 0;
    int32_t directAtOpen_ = 0;
    bool edited_ = false;
    Rect defaultRect_;
};

}  // namespace

void spriteEditIcon(IconId icon) {
    SpriteAssetNode* node = spriteTableFind(icon);
    if (!node && spriteGetAsset(icon, SpriteNewMedia::Editing, &node) != KOV_OK) return;
    if (!(node->caps() & KOV_SPRITE_CAP_EDITOR)) return;
    // The plug-in edits its sprite where it shows.
    if (!simShow()) return;
    exDisplayIcon(icon, DisplayOption::KeepSequence | DisplayOption::Restack);
    // Storing what the editor changed marks the icon changed; an editor that changed nothing leaves it.
    if (node->edit() != KOV_OK) return;
    (void)node->saveMedia();
    (void)node->saveProps();
}

void spriteDialogRegister() {
    dlgSetHandler(DialogId::SpriteProperties, [] { return std::make_shared<SpriteDialog>(); });
    windSetOpener(WindowType::SpriteEditor, [](const WindowRequest& request) {
        spriteEditIcon(IconId(request.id));
        return Window();
    });
}

}  // namespace loom
