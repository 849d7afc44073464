#pragma once

// Bringing an RTF or plain-text document into display icons. The first page goes to the target: into the
// display being edited as a new text object, or else as the target icon's content. A document with hard
// page breaks, or longer than one text holds, continues in new display icons after it, titled after the
// document. Pages stored before a failure stay in the piece.

#include <functional>
#include <optional>
#include <string_view>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/geometry.h"
#include "text/object/text_object.h"

namespace loom {

/// What an import gives back. The values are those that an importer module sees.
enum class TextImportResult : int8_t {
    Done = 0,
    Empty = 2,  ///< The document has no characters.
    NoMemory = 3,
    BadExpression = 17,  ///< An embedded expression did not compile.
    Failed = -1,         ///< Writing to the course failed, or another failure.
    Cancelled = -2,      ///< The author cancelled the dialog.
    ReadFailed = 1,      ///< Only from a file: it could not be opened or read.
};

struct TextImportRequest {
    IconId target;  ///< A display icon.
    /// The text object being edited in the target, which takes the first page at its insertion point;
    /// the page is then as wide as its text.
    TextObject* into = nullptr;
    bool ask = false;         ///< Asks with the "RTF Import" dialog first.
    std::optional<Point> at;  ///< Where the page goes; else it lies 40 pixels in.
    bool centred = true;      ///< The page is centred on `at`, when it then fits the presentation.
    /// Told of the new display icon of each later page, once the page is in it.
    std::function<void(IconId)> pageAdded;
};

TextImportResult textImportRtf(std::string_view data, const TextImportRequest& request);
TextImportResult textImportFile(const FileRef& file, const TextImportRequest& request);

/// The attribute bits of the course that the dialog sets: they stay with the piece.
struct TextImportOptions {
    bool ignorePageBreaks = false;
    bool scrolling = false;
};
TextImportOptions textImportOptions(FileIndex file);
void textImportSetOptions(FileIndex file, TextImportOptions options);

/// Where the text that an importer module hands over goes, for the import that asks for it next.
void textImportSetPlacement(const TextImportRequest& request);

/// Whether the last import ended in `Failed` because no new display icon could be made for a page, which the
/// alert of the icon's creation has told already. Cleared as a placement is set.
bool textImportFailureTold();

/// Gives importer modules their text operations.
void textImportStartUp();
void textImportShutDown();

}  // namespace loom
