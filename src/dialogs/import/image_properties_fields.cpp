// The image page of "Properties: Image": its file, storage, mode and colours, and the media read anew.
#include "components/media/media_sprites.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/strings.h"
#include "dialogs/import/image_properties_dialog.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/pickers/color_dialog.h"
#include "media/import/import_kinds.h"
#include "platform/controls/edit.h"
#include "platform/windows/focus.h"
#include "storage/icons/icon_info.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom::image_properties {
namespace {

constexpr std::string_view kUnknown = "Unknown";

}  // namespace

void ImagePropertiesDialog::setMode() {
    if (pendingEdit_) applyFileField();
    const GraphicStyle& style = image_.style();
    image_.setStyle(DrawMode(dlgListSelectedData(dialog(), kModeItem)), style.fillColor,
                    style.fillBackground);
}

void ImagePropertiesDialog::chooseColor(int item) {
    if (pendingEdit_) applyFileField();
    const GraphicStyle style = image_.style();
    const bool foreground = item == kForegroundItem;
    const std::optional<Color> chosen = colorDialogRun(foreground ? style.fillColor : style.fillBackground);
    if (!chosen) return;
    image_.setStyle(style.mode, foreground ? *chosen : style.fillColor,
                    foreground ? style.fillBackground : *chosen);
    dlgInvalidateItem(dialog(), item);
}

void ImagePropertiesDialog::fillFileFields() {
    const std::optional<MediaElement> element = image_.element();
    const MediaRef* ref = element ? element->ref() : nullptr;
    file_.show(dialog(), kFileItem, ref ? ref->link().shownText() : std::string());
    dlgEnableItem(dialog(), kFileItem, ref && ref->link().exists());
    dlgSetItemReadOnly(dialog(), kFileItem, !fileCanBeTyped());
    // "Library" is for a display that is linked from a library, whose pictures the library keeps.
    dlgSetItemText(dialog(), kStorageItem,
                   mediaStorageText(element && element->isLinked(), iconLinkIndex(image_.icon()) != 0));
}

bool ImagePropertiesDialog::fileCanBeTyped() const {
    // A picture kept in the piece, or in the library that the display is linked from, names only the
    // file it came from.
    const std::optional<MediaElement> element = image_.element();
    return element && element->ref() && element->isLinked() && !iconLinkIndex(image_.icon());
}

void ImagePropertiesDialog::fillInformation() {
    const std::optional<MediaElement> element = image_.element();
    const MediaInformation told =
        element ? mediaElemInformation(*element, image_.spriteData()) : MediaInformation{};
    const int depth = told.colorDepth;
    dlgSetItemText(dialog(), kFileSizeItem,
                   told.size > 0 ? std::to_string(told.size) + " bytes" : std::string(kUnknown));
    dlgSetItemText(dialog(), kFormatItem, told.format.empty() ? std::string(kUnknown) : told.format);
    dlgSetItemText(dialog(), kDepthItem,
                   depth == 1  ? std::string("1 bit")
                   : depth > 0 ? std::to_string(depth) + " bits"
                               : std::string(kUnknown));
}

void ImagePropertiesDialog::fileCommand(const DlgCommand& command) {
    if (file_.leftForApplying(command, dialog(), okWatch_, cancelWatch_)) static_cast<void>(applyFileField());
}

bool ImagePropertiesDialog::applyFileField() {
    pendingEdit_ = false;
    file_.settle();
    if (!fileCanBeTyped()) return true;
    const std::optional<MediaElement> element = image_.element();
    const std::string typed = dlgGetItemText(dialog(), kFileItem);
    const std::string text(strTrim(typed));
    MediaLink link = element->ref()->link();
    const bool expression = !text.empty() && text.front() == kFileExpressionMark;
    const bool renamed = text != link.shownText();
    // An expression that does not compile stays in the field, marked, for the author to mend.
    if (expression && !compilesHere(link.icon(), text.substr(1), typed.find(kFileExpressionMark) + 1)) {
        file_.refuse();
        return false;
    }
    if (!expression && renamed && bringInModulePicture(text)) return true;
    const Error stored = expression ? link.storeText(text.substr(1)) : link.storeFile(fileRefFromPath(text));
    if (failed(stored)) {
        alertShow(Alert::ImportError, fileErrorText(stored));
        fillFileFields();
        return true;
    }
    static_cast<void>(image_.setElement(*element));
    fillFileFields();
    fillInformation();
    fillLayout();
    // Applied again before another change, an unchanged name has been told already. An expression is told
    // of the file that it names now.
    if (renamed) tellIfUnreadable(expression ? link.pathText().value_or("") : text);
    return true;
}

bool ImagePropertiesDialog::bringInModulePicture(const std::string& path) {
    // What only an importer module reads cannot be shown from where it lies: a file of it named here is
    // brought in as Import brings it in with Link To File, so that the image shows what the module makes of
    // it and names the file. A module's failure is told, and the image keeps its picture.
    FileRef file = fileRefFromPath(path);
    fileRefResolveAgainstDefault(file);
    if (path.empty() || !fsExists(file)) return false;
    if (impIdentifyFile(ImportKind::Image, file).reader != ImportReader::StillModule) return false;
    reload(file, /*link=*/true);
    fillFileFields();
    fillInformation();
    fillLayout();
    dlgInvalidateItem(dialog(), kPictureItem);
    return true;
}

void ImagePropertiesDialog::tellIfUnreadable(const std::string& path) {
    // A file that is not there yet is the author's to bring; one that is there and cannot be shown is named
    // all the same, as the author asked, but told, as Import tells it. So is one that only an importer
    // module reads, which a link cannot show from where it lies.
    FileRef file = fileRefFromPath(path);
    fileRefResolveAgainstDefault(file);
    if (path.empty() || !fsExists(file)) return;
    if (const Error error = EditedImage::checkLinkedPictureFile(file); failed(error))
        alertShow(Alert::ImportError, fileErrorText(error));
}

bool ImagePropertiesDialog::compilesHere(IconId icon, std::string_view source, size_t sourceStart) {
    // The fault is explained once, and marked in the field after its "=".
    const Window field = dlgItem(dialog(), kFileItem);
    const auto inField = [&](SourceRange fault) {
        const int start = int(sourceStart + fault.position);
        setFocusWindow(field);
        setEditSelection(field, EditRange{start, start + int(fault.length)});
    };
    return bool(compileExpressionInteractive(icon, source, {.separators = kPlainSeparators}, inField));
}

void ImagePropertiesDialog::importPicture() {
    const std::optional<ImportChoice> choice = impRunDialog(ImportKind::Image, false, image_.hasElement());
    if (!choice || choice->files.empty()) return;
    reload(choice->files.front(), choice->link);
    fillFileFields();
    fillInformation();
    fillLayout();
    dlgInvalidateItem(dialog(), kPictureItem);
}

void ImagePropertiesDialog::reload(const FileRef& file, bool link) {
    const EditedImage::Snapshot before = image_.snapshot();
    if (const Error error = image_.load(file, link); failed(error)) {
        // A module's failure has been told by the import alert.
        if (error != Error::SaveCancelled) alertShow(Alert::ImportError, fileErrorText(error));
        return;
    }
    if (replaced_) image_.dropMediaOf(before);
    replaced_ = true;
}

}  // namespace loom::image_properties
