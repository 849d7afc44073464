#pragma once

// The named settings of the current course that `GetFileProperty` and `SetFileProperty` reach.

#include <optional>
#include <string>
#include <variant>

#include "core/symbols.h"
#include "platform/base/geometry.h"

namespace loom {

/// Scripts see it as the property list [#type: type, #size: point].
struct WindowSizeValue {
    SymbolId type = SymbolId::None;  ///< #fixed, #fullScreen or #variable.
    std::optional<Size> size;        ///< Only a fixed size needs it.

    friend bool operator==(const WindowSizeValue&, const WindowSizeValue&) = default;
};

/// Flags, colours and the icon count are integers, and choices symbols.
using FilePropertyValue = std::variant<int32_t, std::string, SymbolId, WindowSizeValue>;

struct FileProperty;

/// Enters the names of the properties and of their values into the symbol dictionary, which fixes their
/// spelling.
void filePropsBuild();

/// Null when there is no property of that name.
const FileProperty* filePropsFind(SymbolId name);

/// Nothing for a text that is not set, and for a stored choice that has no name.
std::optional<FilePropertyValue> filePropGet(const FileProperty& property);

/// False, with nothing changed, when the value is of the wrong kind or is refused. The caller marks the
/// course as changed.
bool filePropSet(const FileProperty& property, const FilePropertyValue& value);

/// The names of the two entries of a `WindowSizeValue`.
SymbolId windowSizeTypeKey();
SymbolId windowSizeSizeKey();

}  // namespace loom
