/*
 * Moves expressions between edit fields and an icon's properties. Both store functions end in
 * compileAndStore, which writes the compiled code and, beside it, the list of what the expression
 * depends on. They differ in where the source comes from and whether a fault can be selected in a
 * field.
 */
#include "dialogs/properties/expression_fields.h"

#include "core/alerts/alerts.h"
#include "engine/tracking/dependencies.h"
#include "storage/icons/icon_properties.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

bool compileAndStore(IconId icon, PropertyTag tag, std::string_view source, CompileMode mode,
                     const SourceHighlighter& highlight) {
    const bool isCalculation = mode == CompileMode::Statements;
    const CalculationContext context(isCalculation);
    // No code means that nothing is written, so the former expression stays.
    const auto code = compileExpressionInteractive(icon, source, {.mode = mode}, highlight);
    if (!code) return false;

    // Statements are stored with an empty list of dependencies.
    const Bytes dependencies = isCalculation ? Bytes() : exExprDependencies(icon, code->bytes());
    if (failed(iconPropSet(icon, tag, code->bytes())) ||
        failed(iconPropSet(icon, dependencyTagOf(tag), dependencies))) {
        alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
        return false;
    }
    return true;
}

}  // namespace

bool dlgStoreExpression(Window dialog, int item, IconId icon, PropertyTag tag, CompileMode mode) {
    // Sent before the text is read, so that a handler can still change the field.
    dlgDispatch(dialog, {DlgEventCode::FieldAboutToBeRead, icon, item});
    if (!dlgItemHasText(dialog, item)) {
        iconDeleteExpression(icon, tag);
        return true;
    }

    return compileAndStore(icon, tag, dlgGetItemText(dialog, item), mode,
                           [=](SourceRange fault) { dlgSelectCompileError(dialog, item, fault); });
}

bool iconStoreExpression(IconId icon, PropertyTag tag, std::string_view source) {
    return compileAndStore(icon, tag, source, CompileMode::Expression, {});
}

void dlgSelectCompileError(Window dialog, int item, SourceRange range) {
    dlgSetFocusItem(dialog, item);
    // The selection runs from the start to just past the end: position 3 and length 4 give 3 to 7.
    dlgSelectText(dialog, item, {int(range.position), int(range.position + range.length)});
}

void dlgSetNumberField(Window dialog, int item, int number) {
    // Text that is not a number is taken for the author's expression and must not be overwritten.
    if (!dlgItemHasText(dialog, item) || isNumberText(dlgGetItemText(dialog, item)))
        dlgSetItemInt(dialog, item, number);
}

}  // namespace loom
