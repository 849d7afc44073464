/*
 * Turns values into field text and field text back into values. Reading tries the narrow forms
 * first, namely number or truth word, list, point or rectangle, and symbol, and takes what is left
 * as plain text. Showing quotes and escapes texts and cuts what is too long for a field.
 */
#include "dialogs/reference/value_text.h"

#include "core/alerts/alerts.h"
#include "core/settings/intl.h"
#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "dialogs/properties/expression_fields.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_types.h"
#include "sysfuncs/general/number_scanner.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {
namespace {

constexpr EscapeSet kTypedEscapes = {"\r\r\t\"\\", "rnt\"\\"};

std::optional<Value> readNumber(std::string_view text) {
    // An empty field counts as 0, not as an empty text.
    if (text.empty() || valueIsFalseWord(text)) return 0;
    if (valueIsTrueWord(text)) return 1;
    // Where the comma separates thousands, "1,234" is read as 1234.
    const std::string digits = strRemoveChar(text, intlCharacters().thousandChar);
    std::string_view rest = digits;
    // The scanner's word has to span the whole text; a number followed by something else is no
    // number.
    if (sfNextWord(rest) != digits) return std::nullopt;
    return sfNumbersInString(1, digits);
}

/// Points and rectangles are shown in this form, so they must be read in it too.
bool isPointOrRect(std::string_view text) {
    return strIsPrefixOfNoCase("point(", text) || strIsPrefixOfNoCase("rect(", text);
}

}  // namespace

ShowableValue showableValue(const Value& value) {
    const std::string text =
        value.isText()
            ? strEscapeChars(value.text(), Quotes::With)
            : valueToText(value, {.listSeparator = intlCharacters().listChar, .escapeTexts = true});
    if (text.size() <= kLongestShownValue) return {text};
    // The cut takes away the closing quote, so one is put back. isCut tells the caller that the
    // text is not the whole value.
    return {text.substr(0, strFitBytes(text, kLongestShownValue)) + '"', true};
}

Result<Value, CompileError> readTypedValue(IconId holder, std::string_view typed) {
    const std::string_view text = strTrim(typed);
    // Evaluation needs an icon, so without a holder the top icon of the file stands in.
    const IconId context = holder ? holder : topIcon(holder.file());
    if (const std::optional<Value> number = readNumber(text)) return *number;
    if (text.starts_with('[')) return varEvaluateInitial(context, typed, InitialValueText::ConstantOnly);
    if (isPointOrRect(text)) {
        // A failure here is no error: the text goes on to the later forms. A faulty list is
        // different, as its error is returned.
        if (auto shape = varEvaluateInitial(context, typed, InitialValueText::AnyExpression)) return shape;
    }
    if (text.starts_with('#') && strIdentifierLength(text.substr(1)) > 0) return Value(valueToSymbol(text));
    // Uses the untrimmed text, so that blanks at either end stay part of the value.
    return Value(strUnescapeChars(typed, Quotes::With, kTypedEscapes));
}

std::optional<Value> dlgGetItemValue(Window dialog, int item, IconId holder) {
    const std::string typed = dlgGetItemText(dialog, item);
    const Result<Value, CompileError> value = readTypedValue(holder, typed);
    if (value) return *value;
    alertShow(Alert::BadExpression, varInitialErrorText(value.error(), typed));
    dlgSelectCompileError(dialog, item, value.error().range);
    return std::nullopt;
}

}  // namespace loom
