/*
 * Brings rich text into display icons, whether it comes from a file, from an importer module or
 * from a paste into the text being edited. All three routes meet in `textImportRtf`, which settles
 * the page break and scrolling options and hands the data to `textImportPages`. A single state
 * object holds the sink given to the importer modules and whether the last import's failure was
 * told. It exists only between `textImportStartUp` and `textImportShutDown`.
 */
#include "dialogs/import/text_import.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/fs_file.h"
#include "dialogs/import/text_import_pages.h"
#include "displayedit/session/session.h"
#include "media/import/importer_modules.h"
#include "media/import/text_sink.h"
#include "platform/system/shared_library.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "text/editing/text_clipboard.h"
#include "text/rtf/document_coding.h"
#include "text/rtf/rtf_reader.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

// Edits the caller's options in place through a reference, so they must outlive the dialog. Each
// option is a pair of buttons, one for true and one for false, and only the button for true is
// read back.
class RtfImportDialog : public DlgHandler {
public:
    explicit RtfImportDialog(TextImportOptions& options) : options_(options) {}

private:
    static constexpr int kIgnoreItem = 3;
    static constexpr int kNewIconItem = 4;
    static constexpr int kStandardItem = 5;
    static constexpr int kScrollingItem = 6;

    void onPlace() override {}  // centred over the main window
    bool onFill() override {
        dlgCheckButton(dialog(), options_.ignorePageBreaks ? kIgnoreItem : kNewIconItem, true);
        dlgCheckButton(dialog(), options_.scrolling ? kScrollingItem : kStandardItem, true);
        return true;
    }
    // Runs whatever item closes the dialog, so the options can change on Cancel too;
    // `textImportRtf` then drops its local copy.
    void onClosing(int) override {
        options_.ignorePageBreaks = dlgIsButtonChecked(dialog(), kIgnoreItem);
        options_.scrolling = dlgIsButtonChecked(dialog(), kScrollingItem);
    }

    TextImportOptions& options_;
};

// Declared ahead because `textImportRtf` calls it, while its body needs the state defined further
// down.
void noteFailureTold(bool told);

}  // namespace

// The options are kept on the file's top icon, so each course file has its own.
TextImportOptions textImportOptions(FileIndex file) {
    const IconId top = topIcon(file);
    return {.ignorePageBreaks = iconGetInfo(top, sel::kTextImportIgnoresBreaks),
            .scrolling = iconGetInfo(top, sel::kTextImportScrolls)};
}

void textImportSetOptions(FileIndex file, TextImportOptions options) {
    const IconId top = topIcon(file);
    iconSetInfo(top, sel::kTextImportIgnoresBreaks, options.ignorePageBreaks);
    iconSetInfo(top, sel::kTextImportScrolls, options.scrolling);
}

TextImportResult textImportRtf(std::string_view data, const TextImportRequest& request) {
    TextImportOptions options = textImportOptions(request.target.file());
    if (request.ask) {
        RtfImportDialog dialog(options);
        // Cancel leaves before the options are stored and before any page is made.
        if (dlgRunModal(DialogId::RtfImport, dialog) != kOkItem) return TextImportResult::Cancelled;
        textImportSetOptions(request.target.file(), options);
    }
    const TextPagesImported imported = textImportPages(data, request, options);
    noteFailureTold(imported.told);
    return imported.result;
}

TextImportResult textImportFile(const FileRef& file, const TextImportRequest& request) {
    const Result<Bytes> bytes = fsReadFile(file);
    if (!bytes)
        return bytes.error() == Error::OutOfMemory ? TextImportResult::NoMemory
                                                   : TextImportResult::ReadFailed;
    if (bytes->empty()) return TextImportResult::Empty;
    return textImportRtf(documentText(asText(*bytes)), request);
}

namespace {

/// The host's text operations for importer modules.
class ModuleTextSink : public ImportTextSink {
public:
    // Only the file import is handled here, and it alone can set `placed`; every other operation
    // goes to the module's text.
    intptr_t operate(const TextSinkCall& call, bool& placed) override {
        if (call.operation == IMPORTER_IMPORT_FILE) return importFile(call.target, call.a, placed);
        return text_.operate(call);
    }
    void finish() override { text_.reset(); }
    void* openText() override { return text_.text(); }

    TextImportRequest placement;

private:
    intptr_t importFile(IconId target, intptr_t path, bool& placed) {
        // The module's path is read without trusting its address.
        const std::optional<std::string> named =
            path ? readModuleText(reinterpret_cast<const char*>(path)) : std::nullopt;
        if (!named) return intptr_t(TextImportResult::ReadFailed);
        // Works on a copy, so the module's target replaces the one in `placement` for this call
        // only.
        TextImportRequest request = placement;
        request.target = target;
        const TextImportResult result = textImportFile(fileRefFromHost(*named), request);
        if (result == TextImportResult::Done) placed = true;
        // The module gets the result as a plain number, the same enum value that other callers
        // see.
        return intptr_t(result);
    }

    ModuleText text_;
};

struct TextImportState {
    ModuleTextSink sink;
    bool failureTold = false;  ///< Of the last import.
};
// Null before start-up and after shut-down, which is why the functions that use it test it first.
std::unique_ptr<TextImportState> state;

void noteFailureTold(bool told) {
    if (state) state->failureTold = told;
}

/// Rich text pasted into the text being edited: the author chooses what hard page breaks do, as for an
/// imported file, and the pages after the first become new display icons after the one being edited.
RichTextPaste pasteDocument(TextObject& object, std::string_view rtf) {
    const IconId icon = dispEditCurrentIcon();
    if (!icon) return RichTextPaste::NotTaken;
    switch (textImportRtf(rtf, {.target = icon, .into = &object, .ask = true})) {
    case TextImportResult::Done: return RichTextPaste::Pasted;
    case TextImportResult::Empty: return RichTextPaste::NotTaken;
    case TextImportResult::NoMemory: alertShow(Alert::OutOfMemory); return RichTextPaste::Refused;
    // The text being edited took the first page, whose expressions are compiled only as it is stored; a
    // later page ended the paste, which is told as an import tells it.
    case TextImportResult::BadExpression:
        alertShow(Alert::ImportError, fileErrorText(Error::BadEmbeddedExpression));
        return RichTextPaste::Pasted;
    // Cancelling the options dialog ends here too, as a refusal without an alert.
    default: return RichTextPaste::Refused;
    }
}

}  // namespace

// Call this before a module runs: its file imports start from this request, and clearing the flag
// keeps an earlier import's failure from being reported for this one.
void textImportSetPlacement(const TextImportRequest& request) {
    if (!state) return;
    state->sink.placement = request;
    state->failureTold = false;
}

bool textImportFailureTold() { return state && state->failureTold; }

void textImportStartUp() {
    // The state must exist before the sink is registered, since the sink lives inside it.
    state = std::make_unique<TextImportState>();
    impSetTextSink(&state->sink);
    setRichTextImporter(pasteDocument);
}

void textImportShutDown() {
    // Both registrations are withdrawn before the state goes, or the importers would keep a
    // pointer to a destroyed sink.
    setRichTextImporter({});
    impSetTextSink(nullptr);
    state.reset();
}

}  // namespace loom
