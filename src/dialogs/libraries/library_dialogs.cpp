/*
 * Runs three dialogs about links between course icons and library icons: one for a linked icon,
 * one for a library icon with its users, and one listing the course's links, unbroken or broken.
 * The first two share a template that fills in the icon's facts and controls its preview, laid
 * over either the plain handler or the linked-icon list. The last two inherit listing, selecting
 * and updating from that list and supply the filter and the question asked before an update.
 * Registration at the end ties each class to its dialog.
 */
#include "dialogs/libraries/library_dialogs.h"

#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "dialogs/icon_row.h"
#include "dialogs/libraries/linked_icon_list.h"
#include "dialogs/properties/property_frame.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/selection.h"
#include "platform/system/paths.h"
#include "platform/windows/window.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/link_resolve.h"
#include "storage/libraries/open_files.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// Focus changes and other notifications are left out, so merely moving the focus does not stop a
// preview.
bool endsPreview(DlgCommandKind kind) {
    return kind == DlgCommandKind::Plain || kind == DlgCommandKind::Clicked ||
           kind == DlgCommandKind::DoubleClicked || kind == DlgCommandKind::Changed;
}

/// What the windows of a linked icon and of a library icon have in common.
template <typename Base>
class IconInfoWindow : public Base {
protected:
    using Base::Base;
    using Base::dialog;
    using Base::icon;

    // These numbers belong to both dialogs that use the template, so the two layouts must agree on
    // them. From 12 on each derived class numbers its own items.
    enum Item { kPreview = 4, kSize = 6, kId = 8, kModified = 10 };

    void onFilled() override {
        const IconFacts facts = iconFacts(icon());
        setWindowText(dialog(), iconQualifiedTitle(icon()));
        dlgSetItemText(dialog(), kSize, facts.size);
        dlgSetItemText(dialog(), kId, facts.id);
        dlgSetItemText(dialog(), kModified, facts.modified);
        // An icon whose link is broken does not resolve, so its preview stays disabled.
        dlgEnableItem(dialog(), kPreview, libResolveIcon(icon()) && mapPreviewable(icon()));
    }

    void onCommand(const DlgCommand& command) override {
        // Whatever the author does next ends the preview; a sound has no window that a click would close.
        if (endsPreview(command.kind)) mapPreviewClose();
        // The preview was closed just above, so pressing the button again starts it afresh.
        if (command.clicked(kPreview)) return static_cast<void>(mapShowPreview(icon()));
        Base::onCommand(command);
    }

    // A message that the preview takes is answered with 0 and goes no further; with nullopt it is
    // handled in the usual way.
    std::optional<Answer> onMessage(const Message& message) override {
        return mapPreviewMessage(message) ? std::optional<Answer>(0) : std::nullopt;
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        clearDrawnLabel(drawing);
        mapDrawIconCentered(drawing.dc, icon(), false, drawing.rect.center());
    }

    void onRelease() override { mapPreviewClose(); }

    /// At the lower right corner of the icon's picture, wherever the map asked.
    void onPlaceAt(Point) override {
        Base::onPlaceAt(screenToClient(wndMainWindow(), mapIconScreenPictureCorner(icon())));
    }
};

class LinkedIconWindow : public IconInfoWindow<DlgHandler> {
    enum Item { kNamed = 12, kLinkName = 14, kOriginal = 16, kLibrary = 18, kFindOriginal };
    static constexpr size_t kLongestPath = 40;

    // A broken link still has its name and library, which are read through the link number. Only
    // the original is missing: its title is replaced by a fixed text and the button that leads to
    // it is disabled.
    bool onFill() override {
        const LinkNumber link = iconLinkIndex(icon());
        const IconId original = libLinkedIcon(icon());
        const LibraryIndex library = libLinkLibraryIndex(icon().file(), link);
        // A library that was not found keeps the path from the course's folder; the author reads it whole.
        // An untitled one goes by its name.
        FileRef libraryFile = fileDisplayPath(library);
        // Only a reference with a folder is resolved into a full path; a bare title would
        // otherwise be turned into a file that does not exist.
        if (!fileRefGetFolder(libraryFile).empty()) fileRefResolveAgainstDefault(libraryFile);
        dlgSetItemText(dialog(), kNamed, iconFacts(icon()).namedInExpression);
        dlgSetItemText(dialog(), kLinkName, libLinkName(icon().file(), link));
        dlgSetItemText(dialog(), kOriginal, original ? titleGet(original) : "{Broken Link}");
        dlgSetItemText(dialog(), kLibrary,
                       fsCompactPath(pathForPeople(fileRefGetPath(libraryFile)), kLongestPath));
        dlgEnableItem(dialog(), kFindOriginal, bool(original));
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (!command.clicked(kFindOriginal)) return IconInfoWindow::onCommand(command);
        dlgCloseModeless(dialog(), kOkItem);
        libWindowShowIcon(libLinkedIcon(icon()));
    }
};

class LibraryIconWindow : public IconInfoWindow<LinkedIconList> {
public:
    // The ids are matched by position to list, show, select all and update.
    LibraryIconWindow() : IconInfoWindow({kUses, kShowIcon, kSelectAll, kUpdate}) {}

private:
    enum Item { kLinkCount = 12, kLinkName = 14, kUses = 20, kShowIcon, kSelectAll, kUpdate };

    bool onFill() override {
        // The list must be filled before its rows are counted. Broken links lead to no icon, so
        // they are not among the users.
        listIcons([this](IconId user) { return libLinkedIcon(user) == icon(); });
        dlgSetItemInt(dialog(), kLinkCount, dlgListCount(dialog(), kUses));
        dlgSetItemText(dialog(), kLinkName, iconGetLinkName(icon()));
        return true;
    }

    bool confirmUpdate(bool several) override {
        using enum UpdateFromLibraryIconMessage;
        return alertShow(Alert::UpdateFromLibraryIcon, several ? SeveralIcons : OneIcon, titleGet(icon())) ==
               AlertAnswer::First;
    }
};

class LibraryLinksDialog : public LinkedIconList {
public:
    LibraryLinksDialog() : LinkedIconList({kLinks, kShowIcon, kSelectAll, kUpdate}) {}

private:
    // The two radio buttons must stay next to each other, because `show` passes them as the first
    // and last of a group.
    enum Item { kLinks = 3, kUnbroken, kBroken, kUpdate, kShowIcon, kSelectAll };

    bool onFill() override {
        show(kUnbroken);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kUnbroken) || command.clicked(kBroken)) return show(command.item);
        LinkedIconList::onCommand(command);
    }

    void show(int which) {
        // The radio comes before the listing: `listIcons` ends by enabling the buttons, and
        // `allowsUpdate` reads this radio to decide on Update.
        dlgCheckRadio(dialog(), kUnbroken, kBroken, which);
        listIcons([=](IconId icon) {
            // Icons without a link fail the first test. For a broken link the left side is false,
            // so it passes when `which` is kBroken, where the right side is false too.
            return iconLinkIndex(icon) && bool(libLinkedIcon(icon)) == (which == kUnbroken);
        });
        // Rows start out selected as their icons are on the map. That changes the selection after
        // `listIcons` has set the buttons, so they are set once more below.
        for (int row = 1; row <= dlgListCount(dialog(), kLinks); ++row)
            dlgListSetSel(dialog(), kLinks, row, mapIsSelected(iconAt(row)));
        enableButtons();
    }

    // With the broken links listed, Update stays disabled whatever is selected.
    bool allowsUpdate() const override { return dlgIsButtonChecked(dialog(), kUnbroken); }

    bool confirmUpdate(bool several) override {
        using enum UpdateLinkedIconsMessage;
        return alertShow(Alert::UpdateLinkedIcons, several ? SeveralIcons : OneIcon) == AlertAnswer::First;
    }
};

}  // namespace

void libraryDialogsRegister() {
    dlgSetHandler<LinkedIconWindow>(DialogId::LibraryInfo);
    dlgSetHandler<LibraryIconWindow>(DialogId::MediaInfo);
    dlgSetHandler<LibraryLinksDialog>(DialogId::LibraryLinks);
}

}  // namespace loom
