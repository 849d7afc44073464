/*
 * Edits the media links of the selected rows through one pair of fields and writes the result back
 * to the icons. Filling the fields merges the links of the selection, with "*" where the rows
 * differ; choosing a kind or browsing then marks a change as pending, and applying turns the
 * fields into link text for the rows. The fields and the list's cell editor share one last step,
 * applyText(), which compiles the text, keeps the row's former link, stores the new one and has
 * the selected rows verified again.
 */
#include "dialogs/media/media_browser_dialog.h"

#include "components/media/media_link.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "dialogs/import/import_dialog.h"
#include "displayedit/objects/edited_image.h"
#include "engine/executors/content_object.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "platform/controls/edit.h"
#include "platform/system/paths.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/reference_walk.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/file_dialogs.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom::media_browser {
namespace {

bool sameText(std::string_view a, std::string_view b, bool caseMatters) {
    return caseMatters ? a == b : strCompareNoCase(a, b) == 0;
}

}  // namespace

Answer BrowserDialog::radioPress(const Message& message, const WindowProc& next) {
    if (message.id != Msg::LeftDown || !isWindowEnabled(message.window)) return next(message);
    // An open cell editor has to end first, because its text is applied to the rows. If that text
    // is refused, the press goes no further, so the kind stays as it was and the author returns to
    // the editor.
    if (!endCellEditor()) {
        refocusCellEditor();
        return 0;
    }
    // The field that the press takes the focus from applies only what was typed in it before; the text that
    // it shows is the author's to change for the new kind.
    const Answer answer = next(message);
    chooseMode(windowId(message.window));
    return answer;
}

void BrowserDialog::chooseMode(int radio) {
    const bool literal = radio == kLiteralItem;
    // Both tests are needed. After a selection of mixed kinds neither radio is checked, but
    // literal_ still holds the kind from before, so a press on that same kind must go through.
    if (literal == literal_ && dlgGetCheck(dialog(), radio) == CheckState::Checked) return;
    setMode(literal);
    // The value beside an expression comes from the typed text here, as the rows still hold their
    // old links until the change is applied.
    if (!literal) showTypedValue();
    pending_ = true;
}

// Switches labels, enabled items and literal_ together, so that applyFields() reads the fields as
// the kind that the dialog shows. It leaves the text of the File and Path fields alone, and
// callers fill those afterwards.
void BrowserDialog::setMode(bool literal) {
    dlgCheckRadio(dialog(), kLiteralItem, kExpressionItem, literal ? kLiteralItem : kExpressionItem);
    dlgSetItemText(dialog(), kFileLabel, literal ? "&File:" : "&Expression:");
    showPathOrValue(literal);
    // A kind chosen for rows of both kinds is typed for them all.
    dlgEnableItem(dialog(), kFileItem, true);
    dlgEnableItem(dialog(), kPathItem, literal);
    dlgEnableItem(dialog(), kBrowseItem, literal);
    literal_ = literal;
}

void BrowserDialog::showPathOrValue(bool path) {
    dlgSetItemText(dialog(), kPathLabel, path ? "&Path:" : "Value:");
    dlgShowItem(dialog(), kPathItem, path);
    dlgShowItem(dialog(), kValueItem, !path);
}

void BrowserDialog::setField(int item, std::string_view text) {
    // The flag is up just while the text is being set from code, so that whatever runs during the
    // call can tell this change from typing.
    filling_ = true;
    dlgSetItemText(dialog(), item, text);
    filling_ = false;
}

// Starts from the first selected row and compares the others with it. With nothing selected, the
// fields keep their text and pending_ its value.
void BrowserDialog::fillFields() {
    const std::vector<size_t> selected = selectedRows();
    if (selected.empty()) return;
    bool allLiteral = true, allExpression = true;
    for (const size_t index : selected) {
        const bool literal = mediaRowIsLiteral(rows_[index]);
        allLiteral = allLiteral && literal;
        allExpression = allExpression && !literal;
    }
    const MediaRow& first = rows_[selected.front()];
    bool differs = false;
    for (const int item : {kFileItem, kPathItem}) dlgEnableItem(dialog(), item, allLiteral || allExpression);
    if (allLiteral) {
        auto [folder, name] = mediaSplitPath(mediaRowText(first));
        for (const size_t index : selected) {
            const auto [otherFolder, otherName] = mediaSplitPath(mediaRowText(rows_[index]));
            // Letter case counts in an internet address but not in a file path. The test is made
            // for each row, so a selection may hold both.
            const bool exact = MediaLink(rows_[index].icon, rows_[index].tag).isUrl();
            // Rows "C:\Art\a.png" and "C:\art\b.png" keep the folder "C:\Art\", since the case is
            // ignored, and get "*" for the name. Once a part has become "*" it stays so, whatever
            // the later rows hold.
            if (!sameText(folder, otherFolder, exact)) folder = kWildcard, differs = true;
            if (!sameText(name, otherName, exact)) name = kWildcard, differs = true;
        }
        setMode(true);
        setField(kFileItem, name);
        setField(kPathItem, folder);
    } else if (allExpression) {
        // The text of an expression row starts with the "=" mark, which the field leaves out;
        // applyFields() likewise passes the field's text on without it.
        std::string source = mediaRowText(first).substr(1);
        for (const size_t index : selected) {
            if (mediaRowText(rows_[index]).substr(1) != source) source = kWildcard, differs = true;
        }
        setMode(false);
        setField(kFileItem, source);
        setField(kPathItem, "");
    } else {
        // Zero unchecks both radios, as neither kind fits the whole selection. setMode() is not
        // called, so literal_ keeps its former value.
        dlgCheckRadio(dialog(), kLiteralItem, kExpressionItem, 0);
        showPathOrValue(true);
        setField(kFileItem, kWildcard);
        setField(kPathItem, kWildcard);
        dlgEnableItem(dialog(), kBrowseItem, false);
        differs = true;
    }
    // One place can't describe rows that differ, so the item is left blank for them.
    dlgSetItemText(dialog(), kIconPlaceItem, differs ? std::string() : iconPlace(first.icon));
    showValue(first);
    // The fields now mirror the stored links, so there is nothing to apply. This comes last, after
    // the calls above that change the fields.
    pending_ = false;
}

// Previews the expression in the field before it is stored. Empty text, a compile error and a
// failed evaluation all clear the value and raise no alert, since the author may still be typing.
void BrowserDialog::showTypedValue() {
    const IconId context = topIcon(icon().file());
    const std::string source = dlgGetItemText(dialog(), kFileItem);
    const Result<CompiledCode, CompileError> code =
        source.empty() ? Result<CompiledCode, CompileError>(CompileError{})
                       : exprCompile(context, source, {CompileMode::Expression, {}});
    std::string shown;
    if (code) {
        // Assignments are refused so that a mere preview cannot change the variables of the piece.
        const Evaluation result = exprEvaluate(context, *code, Assignments::Refused);
        if (!failed(result.error)) shown = strEscapeChars(valueToText(result.value), Quotes::Without);
    }
    dlgSetItemText(dialog(), kValueItem, shown);
}

// Shows the value of the link as stored, while showTypedValue() works from the field. A link that
// yields no path shows as empty text.
void BrowserDialog::showValue(const MediaRow& row) {
    const std::optional<std::string> value = MediaLink(row.icon, row.tag).pathText();
    dlgSetItemText(dialog(), kValueItem, value ? strEscapeChars(*value, Quotes::Without) : std::string());
}

// Walks up from the icon and puts each named parent in front, leaving out the file's top icon and
// parents of other types. An icon "Photo" in a map "Intro" inside a framework "Main" gives
// "Main:Intro:Photo".
std::string BrowserDialog::iconPlace(IconId icon) {
    std::string place;
    for (IconId parent = iconParent(icon); parent && parent != topIcon(icon.file());
         parent = iconParent(parent)) {
        const IconType type = iconType(parent);
        if (type == IconType::Map || type == IconType::Framework || type == IconType::KnowledgeObject)
            place = titleGet(parent) + ":" + place;
    }
    return place + titleGet(icon);
}

void BrowserDialog::browse() {
    const std::optional<ImportChoice> chosen = impRunDialog(kImportAllKinds, false, false, true);
    if (!chosen) return;
    // The dialog returns files or folders, never expressions, so the kind becomes literal before
    // the fields are filled.
    setMode(true);
    if (chosen->folder) {
        setField(kPathItem, pathForField(fileRefGetFolder(*chosen->folder)));
        // One folder for several rows must not give them all one file name; "*" lets each row keep
        // its own.
        if (selectedRows().size() > 1) setField(kFileItem, std::string(kWildcard));
    } else if (!chosen->files.empty()) {
        // Just the first chosen file is used, written relative to the course file where that can
        // be done.
        const FileRef named = courseRelativeRef(chosen->files.front(), kCourseFile);
        const auto [folder, name] = mediaSplitPath(pathForField(fileRefGetPath(named)));
        setField(kPathItem, folder);
        setField(kFileItem, name);
    } else {
        return;
    }
    // Nothing is stored yet; the choice waits in the fields like typed text.
    pending_ = true;
    dlgSetFocusItem(dialog(), lastField_);
}

bool BrowserDialog::apply() {
    // Alerts and focus changes while applying can lead back here. The inner call reports success
    // and does nothing, so one change is neither applied twice nor refused halfway.
    if (applying_) return true;
    applying_ = true;
    const bool done = applyFields();
    applying_ = false;
    return done;
}

bool BrowserDialog::applyFields() {
    std::string folder = dlgGetItemText(dialog(), kPathItem);
    const std::string file = dlgGetItemText(dialog(), kFileItem);
    const bool folderEnds = !folder.empty() && kFolderSeparators.find(folder.back()) != std::string::npos;
    // Folder and name are joined as plain text below, so "Art" needs a separator at its end. An
    // empty folder must stay empty, and "*" must stay recognizable as the wildcard.
    if (!folder.empty() && folder != kWildcard && !folderEnds) folder += kFolderSeparator;
    const std::vector<size_t> selected = selectedRows();
    if (selected.empty()) {
        pending_ = false;
        return true;
    }
    const Window field = dlgItem(dialog(), kFileItem);
    if (!literal_) return applyText(selected, file, false, field);
    // Without wildcards all the rows get the same path. A pattern such as "*.png" can't go this
    // way, as its result depends on each row's own name.
    if (folder != kWildcard && file != kWildcard && !isExtensionPattern(file))
        return applyText(selected, folder + file, true, field);
    if (folder == kWildcard && file == kWildcard) {
        alertShow(Alert::BatchSettingsRefused, BatchSettingsRefusedMessage::BothWildcards);
        return false;
    }
    std::vector<size_t> changed;
    for (const size_t index : selected) {
        // A path pattern has no meaning for an expression, so those rows keep their links.
        if (!mediaRowIsLiteral(rows_[index])) continue;
        const std::optional<std::string> path = mediaBatchPath(mediaRowText(rows_[index]), folder, file);
        if (!path) continue;
        // Each row is stored by its own call, since each has its own path. A failure stops the
        // batch, and the rows before it stay changed. Pictures are checked once after the loop, so
        // a batch raises at most one alert about them.
        if (!applyText({index}, *path, true, field, /*tell=*/false)) return false;
        changed.push_back(index);
    }
    pending_ = false;
    tellUnshowablePictures(changed);
    return true;
}

// Stores one text in all the given rows. Empty text deletes their links, and false means that a
// row was refused and the author has been told.
bool BrowserDialog::applyText(const std::vector<size_t>& indexes, const std::string& text, bool literal,
                              Window field, bool tell) {
    // A literal is stored as an expression too: the path, converted from its field form, as a
    // quoted string.
    const std::string source = literal ? strQuote(pathFromField(text)) : text;
    // The fault is explained once, and marked in the field, whose text may follow a "=".
    const auto inField = [&](SourceRange fault) {
        // The offset skips what the field holds before the text. With "=abc+" in the field, the
        // text "abc+" and a fault at 3, it is 5 - 4 + 3 = 4.
        const int start = int(windowText(field).size() - text.size() + fault.position);
        setFocusWindow(field);
        // A fault in a literal is counted in the quoted source, which doesn't line up with the
        // field, so the whole text is marked.
        setEditSelection(field, literal ? kWholeEditText : EditRange{start, start + int(fault.length)});
    };
    // Compiling before the loop catches a faulty text while all the rows are still untouched.
    // Deleting needs no compile.
    if (!indexes.empty() && !text.empty() &&
        !compileExpressionInteractive(rows_[indexes.front()].icon, source, {.separators = kPlainSeparators},
                                      inField))
        return false;
    // The rows changed before one that fails keep their new links, which are checked and drawn again.
    const auto stopped = [this] {
        nextToVerify_ = 0;
        invalidateWindow(list_);
        return false;
    };
    for (const size_t index : indexes) {
        MediaRow& row = rows_[index];
        // Must come before the link is stored, or the former link would be lost.
        save(row);
        row.state = LinkState::Unverified;
        MediaLink link(row.icon, row.tag);
        const Error error = text.empty() ? link.deleteStored() : link.storeText(source);
        if (error == Error::InvalidArgument) {
            // The check above compiled for the first row's icon alone. Compiling again for this
            // row's icon is what shows the author the fault.
            static_cast<void>(
                compileExpressionInteractive(row.icon, source, {.separators = kPlainSeparators}, inField));
            return stopped();
        }
        if (failed(error)) {
            alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
            return stopped();
        }
    }
    pending_ = false;
    // A picture that the run shows shows the file that its link names now.
    for (const size_t index : indexes) {
        if (ContentObject* content = exFindContent(rows_[index].icon)) content->mediaChanged();
    }
    restartVerification();
    if (!indexes.empty()) showValue(rows_[indexes.front()]);
    if (tell) tellUnshowablePictures(indexes);
    return true;
}

void BrowserDialog::tellUnshowablePictures(const std::vector<size_t>& indexes) {
    // A picture's link is stored as the author asked; one to a file that is there but that no link shows
    // (one that only an importer module reads, or a picture that cannot be read) is told, as the image's own
    // File field tells it. A file that is not there yet is the author's to bring.
    for (const size_t index : indexes) {
        const MediaRow& row = rows_[index];
        const IconType type = iconType(row.icon);
        if (type != IconType::Display && type != IconType::Interaction) continue;
        const std::optional<std::string> path = MediaLink(row.icon, row.tag).pathText();
        if (!path || path->empty()) continue;
        FileRef named = fileRefFromPath(*path);
        // A relative name is resolved the same way as in mediaRowVerify(), so both look for the
        // same file.
        fileRefResolveAgainstDefault(named);
        if (!fsExists(named)) continue;
        if (const Error error = EditedImage::checkLinkedPictureFile(named); failed(error)) {
            alertShow(Alert::ImportError, fileErrorText(error));
            return;
        }
    }
}

void BrowserDialog::save(MediaRow& row) {
    // The first call wins. Later changes to the row must not replace the original values with ones
    // that the browser wrote.
    if (row.saved) return;
    row.savedCode = iconPropGet(row.icon, row.tag);
    row.savedDependencies = iconPropGet(row.icon, dependencyTagOf(row.tag));
    row.references = iconCollectReferences(row.icon).value_or(ReferenceList());
    row.saved = true;
}

void BrowserDialog::putBack(IconId icon, PropertyTag tag, const Bytes& saved) {
    // Nothing saved means that the icon had no such property, so it is removed instead of being
    // set to an empty value.
    static_cast<void>(saved.empty() ? iconPropDelete(icon, tag) : iconPropSet(icon, tag, saved));
}

}  // namespace loom::media_browser
