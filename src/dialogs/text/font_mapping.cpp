/*
 * Runs an editing session on the font map: filling the dialog begins it, and either cancelling or
 * OK closes it. A map file is loaded within the session, while the remapping of fonts, the
 * switches and the modified mark wait for OK. If the switches for titles or calculations have
 * changed by then, the open windows are refreshed according to their type, and dialogs and the
 * toolbox are told.
 */
#include "dialogs/text/font_mapping.h"

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "displayedit/palettes/toolbox.h"
#include "engine/objects/runtime_object.h"
#include "engine/objects/runtime_text.h"
#include "platform/windows/paint.h"
#include "storage/icons/icon_titles.h"
#include "storage/slots/file_slot.h"
#include "text/fonts/character_map.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_file.h"
#include "text/fonts/font_names.h"
#include "text/fonts/font_spec_cache.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/help/help_pages.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

enum Item { kLoadItem = 3, kSaveItem, kHelpButton, kTitlesItem, kCalculationsItem, kKeywordsItem };

constexpr int kLoadExtras = 1012;
enum LoadItem { kMergeItem = 200, kRemapItem };
constexpr std::string_view kFontMapName = "FONTMAP.TXT";

// Ties a check box to the flags it stands for. The calculations box has two: it shows checked when
// either is set, and OK then asks for both to be set or cleared together.
struct FlagItem {
    int item;
    Flags<CharMapFlag> flags;
};
constexpr FlagItem kFlagItems[] = {
    {kTitlesItem, CharMapFlag::Titles},
    {kCalculationsItem, CharMapFlag::Calculations | CharMapFlag::CalculationValues},
    {kKeywordsItem, CharMapFlag::Keywords},
};

class FontMappingDialog : public DlgHandler {
private:
    bool onFill() override {
        loaded_ = merge_ = remap_ = false;
        fontmapBeginEdit();
        for (const FlagItem& entry : kFlagItems)
            dlgCheckButton(dialog(), entry.item, characterMap().flags.hasAny(entry.flags));
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kLoadItem)) return load();
        if (command.clicked(kSaveItem)) return save();
        if (command.clicked(kHelpButton)) return helpForWindow(dialog());
        DlgHandler::onCommand(command);
    }

    bool onValidate(const DlgCommand& command) override {
        if (command.item != kOkItem) return true;
        // The question comes up just when one of titles and calculations is checked without the
        // other. An answer other than the first refuses the OK.
        if (checked(kTitlesItem) == checked(kCalculationsItem)) return true;
        return alertShow(Alert::CharacterMappingDiffers) == AlertAnswer::First;
    }

    void onCancel() override { fontmapCancelEdit(); }

    void onClosing(int item) override {
        if (item != kOkItem) return;
        if (loaded_) {
            // Remapping reaches font names and specs beyond the map itself, so it waits for OK
            // instead of happening on load, where cancelling could still follow.
            if (remap_) {
                fontNamesRemap(TextPlatform::Own);
                fontSpecRemapAll(TextPlatform::Own);
            }
            fileSetModified(kCourseFile);
        }
        // Taken before the switches are stored, since storing may put the old flags back. The
        // comparison below then sees the net result, and a failed store neither marks the file nor
        // refreshes windows.
        const Flags<CharMapFlag> before = characterMap().flags;
        storeSwitches(before);
        const Flags<CharMapFlag> after = characterMap().flags;
        if (after != before) fileSetModified(kCourseFile);
        // A change to keywords alone marks the file as modified but refreshes no windows, because
        // keywords are not in this mask.
        const Flags<CharMapFlag> shown = CharMapFlag::Titles | CharMapFlag::Calculations;
        if ((after & shown) != (before & shown)) fontMapRefreshWindows();
        fontmapEndEdit();
    }

    bool checked(int item) const { return dlgIsButtonChecked(dialog(), item); }

    /// Switches that the course cannot keep would act only until it is opened again, so they stay as they
    /// were and the author is told.
    void storeSwitches(Flags<CharMapFlag> before) {
        Error error = Error::None;
        for (const FlagItem& entry : kFlagItems) {
            if (!failed(error)) error = charmapSetFlags(entry.flags, checked(entry.item));
        }
        if (!failed(error)) return;
        // Earlier switches may already be set when a later one fails, so the flags go back
        // together and are stored again. The result of that store is ignored, as the alert reports
        // a failure anyway.
        characterMap().flags = before;
        static_cast<void>(charmapStoreFlags(kCourseFile));
        alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
    }

    void load() {
        bool merge = false, remap = false;
        FileDialogSpec spec{.title = FileDialogTitle::LoadFontMap,
                            .filter = FileFilter::TextFiles,
                            .initialName = std::string(kFontMapName),
                            .extras = kLoadExtras};
        spec.hook = [&](FileChooser& chooser, const FileChooserEvent& event) {
            // The check boxes are read while the file dialog is accepting, when its controls still
            // exist. They go into locals, so cancelling the file dialog leaves the members as they
            // were.
            if (event.note == FileChooserNote::Accepting) {
                merge = chooser.isChecked(kMergeItem);
                remap = chooser.isChecked(kRemapItem);
            }
            return true;
        };
        const std::optional<FileRef> file = stdfilOpen(spec);
        if (!file) return;
        merge_ = merge;
        remap_ = remap;
        const Error error = fontmapLoadFile(*file, merge ? FontMapLoading::Merge : FontMapLoading::Replace);
        if (failed(error)) {
            alertShow(Alert::FileError, FileErrorMessage::CannotOpen, fileRefGetName(*file),
                      fileErrorText(error));
            return;
        }
        // Set after a successful load and kept until the dialog is filled again, so OK still marks
        // the file as modified if a later load fails.
        loaded_ = true;
    }

    void save() {
        const std::optional<FileRef> file = stdfilSaveAs({.title = FileDialogTitle::SaveFontMap,
                                                          .filter = FileFilter::TextFiles,
                                                          .initialName = std::string(kFontMapName)});
        if (!file) return;
        if (const Error error = fontmapSaveFile(*file); failed(error))
            alertShow(Alert::FileError, FileErrorMessage::CannotCreate, fileErrorText(error));
    }

    bool loaded_ = false;
    bool merge_ = false;
    bool remap_ = false;
};

/// Texts of the presentation that show titles or values wrap anew.
void relayoutPresentedTexts() {
    exForEachObjectUp([](DisplayObject& object, EngineTrailer&) {
        if (auto* text = dynamic_cast<TextDisplayObject*>(&object)) text->relayout();
    });
    exRedrawAll();
}

}  // namespace

void fontMappingRegister() { dlgSetHandler<FontMappingDialog>(DialogId::FontMapping); }

void fontMapRefreshWindows() {
    // An entry's id is an icon for a map window but a file index for a library, so it is converted
    // by window type.
    for (const WindowEntry& entry : wndChildEntries()) {
        if (entry.type == WindowType::Map) {
            titleRefreshWindows(IconId(entry.id));
        } else if (entry.type == WindowType::Library) {
            titleRefreshWindows(libraryRoot(FileIndex(entry.id)));
        } else if (entry.type == WindowType::Presentation) {
            relayoutPresentedTexts();
        } else if (isFrameworkDialogType(entry.type)) {
            invalidateWindow(entry.window);
        }
    }
    dlgBroadcastEvent({DlgEventCode::FontSettingsChanged});
    tbRefreshTitle();
}

}  // namespace loom
