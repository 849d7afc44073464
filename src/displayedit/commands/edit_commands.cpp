#include "displayedit/commands/edit_commands.h"

#include <algorithm>

#include "components/services/media_formats.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "displayedit/commands/grid.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/editable_text.h"
#include "displayedit/typing/text_editing.h"
#include "graphics/colors/program_palette.h"
#include "graphics/display/picture_objects.h"
#include "graphics/picture/metafile_block.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/screen/presentation_screen.h"
#include "media/import/picture_import.h"
#include "platform/windows/clipboard.h"
#include "storage/clipboard/clipboard_access.h"
#include "text/editing/text_clipboard.h"
#include "text/fields/embedded_fields.h"
#include "text/fields/field_code.h"
#include "text/object/text_edits.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr Point kPasteStep{16, 16};

std::optional<Point> pastePoint;

bool copyObjects() {
    const IconId icon = dispEditCurrentIcon();
    embedClearChanged();
    const Result<Bytes> picture = objToPig(tbEditedList(), icon.file(), kEncodeForClipboard);
    if (!picture) {
        alertShow(Alert::OutOfMemory);
        return false;
    }
    emptyClipboard(wndMainWindow());
    setClipboardData(tbClipFormat(), *picture);
    if (const auto image = pigToDib(*picture, icon.file(), icon, PigFieldMode::Source, colorPalette()))
        setClipboardData(ClipboardFormat::Dib, dibPack(*image));
    if (const MemHandle metafile = pigToMetafile(*picture, icon.file(), icon, PigFieldMode::Source))
        setClipboardData(ClipboardFormat::MetafilePicture, metafileHandOver(metafile));
    if (embedChanged()) alertShow(Alert::ClipboardError, ClipboardErrorMessage::NavigationExpression);
    return true;
}

/// A paste that failed for lack of memory as the paste tells it; data of the clipboard that cannot be read,
/// or that name what is not there, by what is wrong with them.
void tellPasteError(Error error) {
    if (error == Error::OutOfMemory) {
        alertShow(Alert::OutOfMemory);
    } else if (failed(error)) {
        alertShow(Alert::ImportError, fileErrorText(error));
    }
}

/// The same for a picture that could not be pasted, and too many objects as the paste tells them.
void tellPasteFailure(PigError error) {
    if (isTooManyObjects(error)) {
        alertShow(Alert::ClipboardError, ClipboardErrorMessage::TooManyObjects);
    } else {
        const bool unreadable = error == PigError::Damaged || error == PigError::NoPicture;
        tellPasteError(unreadable ? Error::BadData : pigErrorAlert(error));
    }
}

void pasteObjects() {
    const Bytes picture = clipboardData(tbClipFormat()).value_or(Bytes());
    if (!pastePoint) pastePoint = rectCenter(pigGetBounds(picture));
    tellPasteFailure(tbPastePicture(picture));
}

void pasteAsNewText() {
    const ToolId previous = tbCurrentTool();
    if (!tbSelectTool(ToolId::Text)) return;
    const ObjectRefs before = tbEditedObjects();
    beginNewText(tbSnapPoint(tbPasteOrigin()));
    tbChangeEditText(textObjPaste);
    if (!tbEndTextEditing()) return;
    tbSelectTool(previous);
    // Leaving the text has dropped its undo step, so it is added once more as a whole.
    const ObjectRefs after = tbEditedObjects();
    tbArrange(before);
    tbUndoForget();
    tbArrange(after);
    tbUndoCloseStep();
}

/// An image that another program has put on the clipboard becomes an image object. One that cannot be read
/// is told so.
void pasteImage() {
    for (const ClipboardFormat format : {ClipboardFormat::Dib, ClipboardFormat::Bitmap}) {
        const std::optional<Bytes> packed = clipboardData(format);
        const std::optional<DibView> image = packed ? dibUnpack(*packed) : std::nullopt;
        if (!image) continue;
        const Result<Bytes> picture = impPictureOfPastedImage(*image, dispEditCurrentIcon(), {});
        if (!picture) {
            tellPasteError(picture.error());
            return;
        }
        tellPasteFailure(tbPastePicture(*picture));
        return;
    }
    tellPasteError(Error::BadData);
}

/// Media of an image reader's format, as its reader shows them. Without the reader, the alert names it; media
/// that the reader cannot show are told by what is wrong with them.
void pasteReaderMedia(const PasteOffer& offer) {
    const std::optional<Bytes> media = clipboardData(offer.format);
    const std::optional<std::string> name = mediaFormatName(raw(offer.format));
    if (!media || !name) {
        alertShow(Alert::ClipboardError, ClipboardErrorMessage::NoImporter, offer.name);
        return;
    }
    const Result<Bytes> picture = impPictureOfPastedMedia(*media, *name, dispEditCurrentIcon(), {});
    if (!picture && picture.error() != Error::OutOfMemory) {
        alertShow(Alert::ImportError, fileErrorText(picture.error()));
        return;
    }
    if (!picture) {
        alertShow(Alert::OutOfMemory);
        return;
    }
    tellPasteFailure(tbPastePicture(*picture));
}

void movePastePointOn() {
    if (!pastePoint) return;
    *pastePoint += kPasteStep;
    if (!screenClientRect().contains(*pastePoint)) pastePoint = {};
}

/// They arrive as source, and without the code of their links. The author is asked about variables that
/// only the other course had; a field that still has a fault stays plain text.
void compilePastedFields(EditableText& text) {
    static_cast<void>(embedFindFields(text.text(), text.icon(), screenGetDC()));
    text.refreshFields(PigFieldMode::Values);
    embedClearLinkIds(text.text());
}

}  // namespace

EditMenuState tbGetEditMenuState() {
    if (!dispEditCurrentIcon() || tbIsEditingLinkedIcon()) return {};
    if (const TextObject* text = tbGetEditText()) {
        return {.hasObjects = true,
                .hasSelection = !text->selection.empty(),
                .canPaste = isClipboardFormatAvailable(ClipboardFormat::Text)};
    }
    const ObjectRefs selected = tbSelectedEdited();
    using enum ClipboardFormat;
    return {.hasObjects = !tbEditedList().empty(),
            .hasSelection = !selected.empty(),
            .canPaste =
                clipboardHasFormat({tbClipFormat(), Text, MetafilePicture, Dib, Bitmap}) ||
                std::ranges::any_of(tbPasteForms(),
                                    [](const PasteOffer& offer) { return offer.form == PasteForm::Reader; }),
            .severalSelected = selected.size() > 1,
            .groupSelected = std::ranges::any_of(selected, &DisplayObject::members)};
}

void tbCut() {
    if (tbCopy()) tbClear();
}

bool tbCopy() {
    pastePoint = {};
    return tbHasEditText() ? textObjCopy(*tbGetEditText()) : copyObjects();
}

void tbPaste() {
    if (tbIsEditingLinkedIcon() || tbChangeEditText(textObjPaste)) return;
    // With none of them, nothing happens.
    const std::vector<PasteOffer> forms = tbPasteForms();
    if (!forms.empty()) tbPasteAs(forms.front());
}

std::vector<PasteOffer> tbPasteForms() {
    std::vector<PasteOffer> forms;
    if (isClipboardFormatAvailable(tbClipFormat())) forms.push_back({.form = PasteForm::Objects});
    if (isClipboardFormatAvailable(ClipboardFormat::Text)) forms.push_back({.form = PasteForm::Text});
    if (clipboardHasFormat({ClipboardFormat::Dib, ClipboardFormat::Bitmap}))
        forms.push_back({.form = PasteForm::Bitmap});
    // Then the media of the viewer's image readers' formats, which the display takes as images.
    for (const ImportClipFormat& format : impClipboardFormats(ImportKind::Image)) {
        const auto id = ClipboardFormat(format.id);
        if (format.entry.empty() || id == ClipboardFormat::Dib || id == ClipboardFormat::Bitmap ||
            !isClipboardFormatAvailable(id))
            continue;
        forms.push_back({.form = PasteForm::Reader, .format = id, .name = format.entry});
    }
    return forms;
}

void tbPasteAs(const PasteOffer& offer) {
    if (tbIsEditingLinkedIcon()) return;
    switch (offer.form) {
    case PasteForm::Objects: pasteObjects(); break;
    case PasteForm::Text: pasteAsNewText(); break;
    case PasteForm::Bitmap: pasteImage(); break;
    case PasteForm::Reader: pasteReaderMedia(offer); break;
    }
    movePastePointOn();
    tbShowChanges();
}

void tbClear() {
    if (tbIsEditingLinkedIcon() || tbChangeEditText(textObjDeleteSelection)) return;
    tbRemoveSelected();
    tbUndoCloseStep();
    tbShowChanges();
}

void tbSelectAll() {
    if (tbHasEditText()) return tbSelectInEditText(kWholeText);
    if (tbSelectTool(ToolId::Pointer)) tbSelectAllInList(tbEditedList(), true);
    tbShowChanges();
}

ClipboardFormat tbClipFormat() { return registerClipboardFormat("VID4"); }

void tbSetPastePoint(std::optional<Point> point) { pastePoint = point; }

Point tbPasteOrigin() {
    if (!pastePoint) pastePoint = rectCenter(screenClientRect());
    return *pastePoint;
}

namespace {

/// Where a picture of those bounds goes when centred on the point: moved the least that keeps its edges
/// within the display's 16-bit coordinates, where it fits them, so that they do not wrap round when stored.
Point centredCorner(const Rect& bounds, Point centre) {
    const auto within = [](int start, int length) {
        return length <= INT16_MAX - INT16_MIN ? std::clamp(start, int(INT16_MIN), INT16_MAX - length)
                                               : start;
    };
    const Point corner = centre - (rectCenter(bounds) - bounds.topLeft());
    return {within(corner.x, bounds.width()), within(corner.y, bounds.height())};
}

}  // namespace

PigError tbPastePicture(ByteView picture) {
    const Rect bounds = pigGetBounds(picture);
    const Point corner = centredCorner(bounds, tbPasteOrigin());
    // No file: the numbers of bitmap records in a picture from elsewhere mean nothing here.
    const ScopedValue asking = tbAskingAuthor();
    DisplayList pasted;
    const PigError error =
        pigToObjects(picture, FileIndex::None, pasted, dispEditCurrentIcon(), corner, screenWindow());
    if (failed(error)) return error;
    dispForEachOfKind<EditableText>(pasted, compilePastedFields);

    tbDeselectAll();
    ObjectRefs objects = tbEditedObjects();
    for (DisplayObject& object : pasted.backToFront()) objects.push_back(object.shared_from_this());
    tbArrange(objects);
    tbRefitGroups();
    tbUndoCloseStep();
    return PigError::None;
}

}  // namespace loom
