#include "dialogs/media/typed_file_field.h"

#include "dialogs/properties/expression_fields.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {

bool typedFileCompiles(Window dialog, int item, IconId icon, std::string_view typed) {
    if (!typed.starts_with(kFileExpressionMark)) return true;
    const auto inField = [&](SourceRange fault) {
        // An empty range selects nothing; any other lies after the mark.
        if (fault.position == 0 && fault.length == 0) return;
        dlgSelectCompileError(dialog, item, {fault.position + 1, fault.length});
    };
    return bool(
        compileExpressionInteractive(icon, typed.substr(1), {.separators = kPlainSeparators}, inField));
}

}  // namespace loom
