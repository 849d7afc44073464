/*
 * Decides when text typed into a file field takes effect, and stores it on an icon. Leaving the
 * field applies the text unless OK or Cancel is held or the dialog is cancelling. Storing compiles
 * marked text first and then writes it; a failure at either step marks the text refused, so
 * `typed()` stays true.
 */
#include "dialogs/media/typed_file_field.h"

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "dialogs/properties/expression_fields.h"
#include "engine/tracking/stored_expression.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {

bool typedFileCompiles(Window dialog, int item, IconId icon, std::string_view typed) {
    if (!typed.starts_with(kFileExpressionMark)) return true;
    const auto inField = [&](SourceRange fault) {
        // An empty range selects nothing; any other lies after the mark.
        if (fault.position == 0 && fault.length == 0) return;
        // The compiler got the text without its one-character mark, so a fault at position 4 is
        // selected from position 5.
        dlgSelectCompileError(dialog, item, {fault.position + 1, fault.length});
    };
    return bool(
        compileExpressionInteractive(icon, typed.substr(1), {.separators = kPlainSeparators}, inField));
}

bool TypedFileField::leftForApplying(const DlgCommand& command, Window dialog,
                                     const std::optional<ButtonWatch>& ok,
                                     const std::optional<ButtonWatch>& cancel) {
    // Asked first because it also records changes and focus; a false result below leaves the text
    // pending.
    if (!leftTyped(command)) return false;
    return !(ok && ok->held()) && !(cancel && cancel->held()) && !dlgIsCancelling(dialog);
}

bool TypedFileField::store(Window dialog, int item, IconId icon, PropertyTag tag, std::string_view typed) {
    if (!typedFileCompiles(dialog, item, icon, typed)) {
        refuse();
        return false;
    }
    if (const Error error = exStoreExpression(icon, tag, typedFileSource(typed)); failed(error)) {
        refuse();
        alertShow(Alert::ImportError, fileErrorText(error));
        dlgSetFocusItem(dialog, item);
        dlgSelectText(dialog, item);
        return false;
    }
    return true;
}

}  // namespace loom
