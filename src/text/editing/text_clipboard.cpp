#include "text/editing/text_clipboard.h"

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "core/time/wait_cursor.h"
#include "graphics/screen/host.h"
#include "text/fields/field_code.h"
#include "text/formatting/style_items.h"
#include "text/formatting/text_formatting.h"
#include "text/object/text_edits.h"
#include "text/packing/packed_text.h"
#include "text/rtf/rtf_reader.h"
#include "text/rtf/rtf_writer.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// Whether that many characters can take the place of the selection.
bool hasRoomFor(const TextObject& object, size_t count) {
    return object.length() - object.selection.length() + count <= kMaxTextLength;
}

struct TextClipboardState {
    RichTextImporter importer;
};
TextClipboardState state;

RichTextPaste pasteRichText(TextObject& object) {
    const Bytes data = clipboardData(richTextClipboardFormat()).value_or(Bytes());
    if (rtfIsPlainText(asText(data))) return RichTextPaste::NotTaken;
    if (state.importer) return state.importer(object, asText(data));

    // Read apart first, so that a document without characters leaves the selection alone.
    const OwnedText read = textObjCreate(object.frameRect, object.textRect, object.fileIndex);
    const PageEnd end = RtfReader(asText(data), object.textRect.width()).rtfReadPage(*read);
    const bool fits = end == PageEnd::DocumentEnd && hasRoomFor(object, read->text.size());
    if (read->text.empty() || !textObjInsertPacked(textObjPack(*read), object))
        return RichTextPaste::NotTaken;
    if (!fits) alertShow(Alert::ClipboardTruncated);
    return RichTextPaste::Pasted;
}

/// The code of a calculated link does not travel: it is at hand only while the display that it was copied
/// from is still being edited.
void dropLinksWithoutCode(TextObject& object, TextRange pasted) {
    const auto isLost = [&](const TextItem& item) {
        return item.kind == TextItemKind::Link && item.data != 0 && pasted.contains(item.range) &&
               !(clipboardOwner() && embedCodeOfSlot(item.data));
    };
    if (std::erase_if(object.items, isLost) > 0)
        alertShow(Alert::ClipboardError, ClipboardErrorMessage::NavigationExpression);
}

bool pastePackedText(TextObject& object) {
    const Bytes packed = clipboardData(packedTextClipboardFormat()).value_or(Bytes());
    const std::string_view characters = textPackCharsOf(packed).value_or("");
    const bool fits = hasRoomFor(object, characters.size());
    const int start = object.selection.start;
    if (characters.empty() || !textObjInsertPacked(packed, object)) return false;
    dropLinksWithoutCode(object, {start, object.selection.end});
    if (!fits) alertShow(Alert::ClipboardTruncated);
    return true;
}

bool pastePlainText(TextObject& object) {
    const Bytes data = clipboardData(ClipboardFormat::Text).value_or(Bytes());
    const std::string characters = strCollapseCrLf(textBeforeNul(data));
    if (characters.empty()) return false;
    if (!hasRoomFor(object, characters.size())) alertShow(Alert::ClipboardTruncated);
    textObjReplaceSelection(object, characters);
    return true;
}

}  // namespace

void setRichTextImporter(RichTextImporter importer) { state.importer = std::move(importer); }

ClipboardFormat packedTextClipboardFormat() { return registerClipboardFormat("CLX 4 Text"); }

ClipboardFormat richTextClipboardFormat() { return registerClipboardFormat("text/rtf"); }

bool textObjCopy(TextObject& object) {
    if (object.selection.empty()) return false;
    emptyClipboard(wndMainWindow());
    setClipboardData(ClipboardFormat::Text,
                     copyOf(asBytes(strExpandCr(textObjGetText(object, object.selection)))));
    setClipboardData(packedTextClipboardFormat(),
                     textObjPack(object, object.selection, {.withStyles = true}));
    setClipboardData(richTextClipboardFormat(), copyOf(asBytes(textObjToRtf(object))));
    return true;
}

bool textObjPaste(TextObject& object) {
    const WaitCursor waiting;
    const int start = object.selection.start;
    const bool takesFormatting = screenHooks().isEditingLive && screenHooks().isEditingLive();
    RichTextPaste pasted = RichTextPaste::NotTaken;
    if (takesFormatting) pasted = pastePackedText(object) ? RichTextPaste::Pasted : pasteRichText(object);
    if (pasted == RichTextPaste::Refused) return false;
    if (pasted == RichTextPaste::NotTaken && !pastePlainText(object)) return false;

    object.caretAtLineEnd = false;
    textObjFixParaStyles(object, {start, object.selection.end});
    textObjNotifyWatchers(object);
    return true;
}

}  // namespace loom
