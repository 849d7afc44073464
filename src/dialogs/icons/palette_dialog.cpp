// Palette: the piece's own palette, loaded from a palette or bitmap file, and whether the system's colours
// stay as they are. The screen has no hardware palette, so the grid shows every colour as it is.

#include "core/alerts/alerts.h"
#include "core/text/string_table.h"
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/pickers/color_dialog.h"
#include "graphics/colors/program_palette.h"
#include "platform/drawing/system_colors.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/drawing/palette_file.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

enum Item { kGridItem = 3, kPreserveItem = 4, kLoadItem = 5, kDefaultItem = 6 };

// With 4 bits per pixel the dialog opens but its choices are disabled; they need at least 5. With
// fewer than 4 it isn't created.
constexpr int kFewestBitsToOpen = 4;
constexpr int kFewestBitsToChoose = 5;
constexpr size_t kColorsBesideSystemColors = 236;
constexpr int kPaletteFilterText = 6778;

// Commands write to the course at once, so the effect shows while the dialog is open. Cancel
// undoes them from the values that the fields below took when the handler was made.
class PaletteDialog : public DlgHandler {
    IconId course() const { return topIcon(kCourseFile); }
    Window grid() const { return dlgItem(dialog(), kGridItem); }
    bool hasOwnPalette() const { return iconPropHas(course(), PropertyTag::Palette); }

    bool onCreate() override { return kScreenBitsPerPixel >= kFewestBitsToOpen; }

    bool onFill() override {
        colorGridSetup(grid(), kGridItem, colorDefaultLogPalette());
        const bool canChoose = kScreenBitsPerPixel >= kFewestBitsToChoose;
        dlgEnableItem(dialog(), kPreserveItem, canChoose);
        dlgEnableItem(dialog(), kLoadItem, canChoose);
        // The default can be chosen only while the course has a palette of its own to give up.
        dlgEnableItem(dialog(), kDefaultItem, canChoose && hasOwnPalette());
        // The stored flag has the opposite sense of the check box: a ticked box means that system
        // colours are not replaced. onCommand() inverts it in the same way.
        dlgCheckButton(dialog(), kPreserveItem, !iconGetInfo(course(), sel::kReplaceSystemColors));
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kPreserveItem)) {
            iconSetInfo(course(), sel::kReplaceSystemColors, !dlgIsButtonChecked(dialog(), kPreserveItem));
            paletteChanged();
        } else if (command.clicked(kLoadItem)) {
            loadPalette();
        } else if (command.clicked(kDefaultItem)) {
            (void)iconPropDelete(course(), PropertyTag::Palette);
            paletteChanged();
        } else {
            DlgHandler::onCommand(command);
        }
    }

    void onCancel() override {
        (void)iconPropSet(course(), PropertyTag::Palette, saved_);
        iconSetInfo(course(), sel::kReplaceSystemColors, replacedSystemColors_);
        // Comes after the palette and the flag are put back, so that the mark ends as it was at
        // opening even if those writes touch it.
        fileSetModified(kCourseFile, wasModified_);
        colorForgetPalette();
        colorUseFilePalette();
    }

    void loadPalette() {
        const std::optional<FileRef> file = stdfilOpen({.title = FileDialogTitle::LoadPalette,
                                                        .filterText = strLoadText(kPaletteFilterText),
                                                        .folder = FolderKey::Graphics});
        if (!file) return;
        const Palette palette = sfPaletteLoad(*file);
        // A file that gives no palette leaves the course's present one in place.
        if (!palette) return (void)alertShow(Alert::PaletteNotice, PaletteNoticeMessage::NotAPalette);
        // Only a notice: loading goes on afterwards. A palette of 236 colours passes silently, one
        // of 237 is announced and still stored whole.
        if (palette.size() > kColorsBesideSystemColors)
            alertShow(Alert::PaletteNotice, PaletteNoticeMessage::TooManyColors, int(palette.size()));
        // If storing fails, the method ends before paletteChanged(), so the course isn't marked as
        // modified and the grid stays as it is.
        if (failed(iconPropSet(course(), PropertyTag::Palette, colorWriteLogPalette(palette)))) return;
        paletteChanged();
    }

    /// The course's palette is installed again, and the grid and the buttons follow.
    void paletteChanged() {
        fileSetModified(kCourseFile);
        // The palette in use is forgotten before the file's is installed, and the grid is drawn
        // last, from the result. Callers must have written the property or flag already.
        colorForgetPalette();
        colorUseFilePalette();
        colorGridRedraw(grid(), colorDefaultLogPalette());
        // Loading gives the course a palette and Default takes it away, so the button is set anew
        // after either.
        dlgEnableItem(dialog(), kDefaultItem, hasOwnPalette());
    }

    /// What Cancel puts back.
    Bytes saved_ = iconPropGet(course(), PropertyTag::Palette);
    // Initialised with the handler itself, before any command can change the course; reading it
    // later would save a changed value.
    bool replacedSystemColors_ = iconGetInfo(course(), sel::kReplaceSystemColors);
    bool wasModified_ = fileIsModified(kCourseFile);
};

}  // namespace

void paletteDialogRegister() { dlgSetHandler<PaletteDialog>(DialogId::Palette); }

}  // namespace loom
