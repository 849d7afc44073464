#pragma once

// Inside this folder only: the page loop of a text import, in text_import_pages.cpp. The dialog, the
// preview and what importer modules and pasting hand over are in text_import.cpp.

#include <string_view>

#include "dialogs/import/text_import.h"

namespace loom {

/// How the page loop ended, and whether an alert of its own has told its failure.
struct TextPagesImported {
    TextImportResult result = TextImportResult::Done;
    bool told = false;
};

/// Reads the document page by page and stores each page, with the options already chosen.
TextPagesImported textImportPages(std::string_view data, const TextImportRequest& request,
                                  const TextImportOptions& options);

}  // namespace loom
