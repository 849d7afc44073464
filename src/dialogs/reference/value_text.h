#pragma once

// Values as the author reads and types them in a field.

#include <optional>
#include <string>

#include "lang/compiler/compiler.h"
#include "lang/values/value.h"
#include "platform/windows/window_handle.h"

namespace loom {

inline constexpr size_t kLongestShownValue = 1024;

struct ShowableValue {
    std::string text;  ///< A text is quoted and escaped.
    bool isCut = false;
};

ShowableValue showableValue(const Value& value);

/// A number, a true or false word, a list of constants or a symbol; anything else is a text.
Result<Value, CompileError> readTypedValue(IconId holder, std::string_view typed);
/// The same of a field. After nothing the author knows why, and the fault is selected.
std::optional<Value> dlgGetItemValue(Window dialog, int item, IconId holder);

}  // namespace loom
