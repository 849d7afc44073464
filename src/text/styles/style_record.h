#pragma once

// The stored form of a style table: a header, the styles, and the font specifications and names that they
// refer to. Files, models and the clipboard all use it.

#include <map>

#include "core/ids.h"
#include "text/styles/text_style.h"

namespace loom {

struct StoredStyles {
    std::map<uint16_t, TextStyle> styles;  ///< By number.
    uint16_t buttonStyle = 0;
};

Bytes styleRecordWrite(const StoredStyles& stored);

/// The fonts that it names join the program's. A link that leads to no hyperlink icon of `file` is dropped.
/// `FileTooOld` for a record of another kind, `DamagedFile` when a part lies outside it.
Result<StoredStyles> styleRecordRead(ByteView record, FileIndex file);
/// True when the record starts as a style table does, whatever may be damaged behind that.
bool styleRecordHasSignature(ByteView record);

Error txtStyleTableSwap(Swapper& record);

}  // namespace loom
