#pragma once

// From the names in source text to variables and icons.

#include "lang/compiler/names.h"
#include "lang/expr_error.h"
#include "lang/values/variable_ref.h"
#include "platform/base/error.h"

namespace loom {

/// The variable that `name` means in code of `icon`: one that the engine made, else a user variable, else
/// a system variable. An empty name with a title is that icon's id. `qualifier` is an icon that stands in
/// place of a title.
Result<VariableRef, ExprError> exprResolveVariable(IconId icon, const QualifiedName& name,
                                                   IconId qualifier = {});

/// `ReservedTitle` (an empty one too), `NoSuchIcon` or `AmbiguousTitle`.
Result<IconId, ExprError> exprResolveIconTitle(FileIndex file, std::string_view title);

bool exprVariableIsAssignable(VariableRef variable);

/// Whether the icon is a library's own: its root map, or an icon under it.
bool exprIconIsInLibrary(IconId icon);

}  // namespace loom
