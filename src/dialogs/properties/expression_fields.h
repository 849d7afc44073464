#pragma once

// Edit fields that hold an expression of an icon.

#include <string>
#include <string_view>

#include "core/ids.h"
#include "lang/compiler/compiler.h"
#include "platform/windows/window_handle.h"
#include "sysfuncs/properties/icon_expressions.h"

namespace loom {

/// Compiles the field's text with the author's help and stores it; an empty field removes the expression.
/// After false the author knows why, and the fault is selected.
bool dlgStoreExpression(Window dialog, int item, IconId icon, PropertyTag tag,
                        CompileMode mode = CompileMode::Expression);

/// For a source that the program has put together. After false the author knows why.
bool iconStoreExpression(IconId icon, PropertyTag tag, std::string_view source);

/// Gives the field the focus and selects that part of its text.
void dlgSelectCompileError(Window dialog, int item, SourceRange range);

/// Puts the number into a field that is empty or holds one; an expression stays.
void dlgSetNumberField(Window dialog, int item, int number);

}  // namespace loom
