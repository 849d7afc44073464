/*
 * Runs the Navigation Setup dialog, which stores its choices at two different times. The check
 * boxes, the highlight colour and the file of ignored words are stored as soon as they change,
 * while the window texts and the number of recent pages wait for OK. That same step reloads the
 * ignored words and resets the hot text, so that both follow the new settings.
 */
#include "dialogs/navigation/navigation_setup.h"

#include "core/text/string_table.h"
#include "dialogs/icon_row.h"
#include "dialogs/pickers/color_dialog.h"
#include "dialogs/properties/expression_fields.h"
#include "dialogs/properties/property_frame.h"
#include "engine/navigation/found_pages.h"
#include "engine/navigation/navigation_windows.h"
#include "graphics/glyphs/glyphs.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_properties.h"
#include "text/search/word_index.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

enum Item {
    kMostPages = 12,
    kCloseOnChoice,
    kHighlight,
    kRecentPicture,
    kSearchPicture,
    kSwatch,
    kChooseIgnored,
    kIgnoredName
};

// Pairs each edit field with the property that holds its text. Loading and storing both run
// through this table, so a field added here is covered by both.
constexpr std::pair<int, PropertyTag> kTextFields[] = {
    {3, PropertyTag::FindWindowTitle},    {4, PropertyTag::FindWordPrompt},
    {5, PropertyTag::FindListHeading},    {6, PropertyTag::FindButtonLabel},
    {7, PropertyTag::FindGoToLabel},      {8, PropertyTag::FindCancelLabel},
    {9, PropertyTag::FindPauseLabel},     {10, PropertyTag::FindResumeLabel},
    {11, PropertyTag::RecentWindowTitle},
};

constexpr int kNotLoadedText = 7171;
/// The chooser of the file imports it.
constexpr int kIgnoredWordsExtras = 1013;
// Limits what can be typed in a text field, and also the length to which the path of the ignored
// words file is shortened.
constexpr int kLongestText = 40;
constexpr int kMostPagesDigits = 5;
// Shown in place of a stored 0, so the author sees 999 and not an empty limit.
constexpr int kMostPagesWhenUnset = 999;
constexpr int kMostPagesLimit = 32767;

class NavigationSetupDialog : public IconDialog {
public:
    NavigationSetupDialog()
        : IconDialog({item::check(kCloseOnChoice, sel::kCloseWhenPageSelected),
                      item::check(kHighlight, sel::kHighlightFoundWords)}) {}

private:
    void onLoad() override {
        IconDialog::onLoad();
        // A property that was never stored shows its default text here, which OK then stores as
        // the piece's own.
        for (const auto& [item, tag] : kTextFields) {
            dlgLimitText(dialog(), item, kLongestText);
            dlgSetItemText(dialog(), item, exIconPropertyText(icon(), tag));
        }
        const int mostPages = setting(sel::kMaxRecentPages);
        dlgLimitText(dialog(), kMostPages, kMostPagesDigits);
        dlgSetItemInt(dialog(), kMostPages, mostPages ? mostPages : kMostPagesWhenUnset);
        // In double-byte mode the ignored words cannot be chosen, so the button and the file name
        // are both hidden.
        for (const int item : {kChooseIgnored, kIgnoredName})
            dlgShowItem(dialog(), item, !isDoubleByteMode());
        showIgnoredWordsFile();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kSwatch)) chooseHighlight();
        if (command.clicked(kChooseIgnored)) chooseIgnoredWords();
        // The item has stored the box already; words marked on the page lose their marks with it.
        if (command.clicked(kHighlight)) exHotTextReset();
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        // The swatch takes its colour from exHotTextColor at each drawing, which is why
        // chooseHighlight need only invalidate it. The other drawn items are the two pictures, and
        // any item but kRecentPicture gets the search glyph.
        if (drawing.item == kSwatch) return static_cast<void>(drawPictureWell(drawing, exHotTextColor()));
        clearDrawnLabel(drawing);
        drawGlyphCentered(drawing.dc,
                          drawing.item == kRecentPicture ? Glyph::NavigateRecent : Glyph::NavigateSearch,
                          drawing.rect);
    }

    void onClosing(int item) override {
        // Closing in any other way leaves the texts and the number of pages as they were stored.
        if (item == kOkItem) store();
        IconDialog::onClosing(item);
    }

    void showIgnoredWordsFile() {
        const std::optional<FileRef> file = ignoreListFile();
        dlgSetItemText(
            dialog(), kIgnoredName,
            file ? fsCompactPath(pathForPeople(file->path), kLongestText) : strLoadText(kNotLoadedText));
    }

    /// Asking for a colour asks for highlighting too, whether or not the colour changes.
    void chooseHighlight() {
        setSetting(sel::kHighlightFoundWords, true);
        // The setting was changed behind the check box, which has to be loaded again to show it.
        // It stays on even when the colour dialog is cancelled.
        items().load(kHighlight);
        const std::optional<Color> color = colorDialogRun(exHotTextColor());
        if (!color || failed(iconPropSetLong(icon(), PropertyTag::FoundWordColor, int32_t(color->value))))
            return;
        dlgInvalidateItem(dialog(), kSwatch);
    }

    void chooseIgnoredWords() {
        // Without a present file the file dialog starts from an empty reference.
        const FileRef present = ignoreListFile().value_or(FileRef());
        const std::optional<FileRef> file = stdfilOpen({.title = FileDialogTitle::SelectFile,
                                                        .filter = FileFilter::IgnoredWords,
                                                        .initialName = fileRefGetName(present),
                                                        .folder = FolderKey::OfFile,
                                                        .file = present,
                                                        .extras = kIgnoredWordsExtras});
        // Cancelling, or failing to store the path, leaves the shown name as it is.
        if (file && !failed(iconPropSetString(icon(), PropertyTag::IgnoredWordsFile, file->path)))
            showIgnoredWordsFile();
    }

    void store() {
        // With its terminator even an empty text is stored, and so does not give way to the default.
        for (const auto& [item, tag] : kTextFields)
            static_cast<void>(iconPropSet(icon(), tag, asBytes(dlgGetItemText(dialog(), item) + '\0')));
        // Text that is no number leaves the stored value alone. Five digits allow up to 99999, so
        // 40000 is stored as 32767, which also keeps the value within uint16_t; 0 is stored as 0
        // and shows as 999 the next time.
        if (isNumberText(dlgGetItemText(dialog(), kMostPages)))
            setSetting(sel::kMaxRecentPages,
                       uint16_t(std::clamp(dlgGetItemInt(dialog(), kMostPages), 0, kMostPagesLimit)));
        // Choosing a file stored just its path; its words are read here.
        ignoreListReload();
        exHotTextReset();
    }
};

}  // namespace

void navigationSetupRegister() { dlgSetHandler<NavigationSetupDialog>(DialogId::NavigationSetup); }

}  // namespace loom
