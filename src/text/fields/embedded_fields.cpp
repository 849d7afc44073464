#include "text/fields/embedded_fields.h"

#include "core/settings/intl.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "platform/text/code_page.h"
#include "storage/libraries/link_resolve.h"
#include "text/editing/text_selection.h"
#include "text/fields/field_code.h"
#include "text/object/host.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"
#include "toolkit/dialog/interactive_compile.h"

namespace loom {
namespace {

constexpr std::string_view kEscape = "\\";
constexpr std::string_view kEscapedBrace = "\\{";

bool linksChanged = false;

bool isField(const TextItem& item) { return item.kind == TextItemKind::Field; }

bool isInField(const TextObject& object, int position) {
    return std::ranges::any_of(
        object.items, [&](const TextItem& item) { return isField(item) && item.range.contains(position); });
}

/// Calls `visit` with a copy of each field item as it is when its turn comes.
template <typename Visit>
void forEachField(TextObject& object, Visit visit) {
    for (size_t index = 0; index < object.items.size(); ++index) {
        if (isField(object.items[index])) visit(TextItem(object.items[index]));
    }
}

/// `expression` lies between the braces.
Result<CompiledCode, CompileError> exprCompileInText(IconId icon, TextObject& object, TextRange expression,
                                                     Dc dc) {
    const std::string source(textObjGetText(object, expression));
    if (!dcExists(dc)) return exprCompile(icon, source);

    const auto& suspendTools = textObjectHosts().suspendTools;
    return compileExpressionInteractive(icon, source, {}, [&](SourceRange fault) {
        if (suspendTools) suspendTools(true);
        const int start = expression.start + int(fault.position);
        textObjSetSelection(object, dc, {start, start + int(fault.length)});
        if (suspendTools) suspendTools(false);
    });
}

/// A list is written with the regional list separator, which keeps its elements apart where the decimal
/// separator is a comma.
void embedShowValue(TextObject& object, TextRange field, const Value& value) {
    const ValueFormat style{.numbers = textObjNumberFormatAt(object, field.start),
                            .listSeparator = intlCharacters().listChar};
    textObjSetFieldText(object, valueToText(value, style), field);
}

Value evaluateFor(IconId icon, const CompiledCode& code) {
    Value value;
    const auto evaluate = [&] {
        value = exprEvaluate(libResolveIcon(icon), code, Assignments::Allowed).value;
    };
    if (const auto& withContext = textObjectHosts().withTriggerContext)
        withContext(icon, evaluate);
    else
        evaluate();
    return value;
}

void embedEvaluateField(TextObject& object, IconId icon, const TextItem& field) {
    const std::optional<CompiledCode> code = embedLockCode(icon, field.data);
    if (code && libResolveIcon(icon)) embedShowValue(object, field.range, evaluateFor(icon, *code));
}

}  // namespace

int embedFieldEnd(std::string_view text) {
    if (!text.starts_with('{')) return 0;
    bool inString = false;
    size_t last = 0;
    for (size_t at = 1; at < text.size(); at += charSizeAt(text, at)) {
        if (text[at] == '}' && !inString) return int(at) + 1;
        if (text[at] == '"') inString = !inString;
        if (text[at] == '\\' && at + 1 < text.size()) ++at;
        last = at;
    }
    return text[last] == '}' ? int(text.size()) : 0;
}

ExprError embedFindFields(TextObject& object, IconId icon, Dc interactive) {
    ExprError result = ExprError::None;
    for (int at = 0; at < object.length();) {
        const std::string_view rest = textObjGetText(object, {at, object.length()});
        if (rest.starts_with(kEscapedBrace)) {
            textObjAddItem(object, {{at, at + 1}, kLiteralBrace, TextItemKind::Field});
            at += int(kEscapedBrace.size());
        } else if (const TextRange field{at, at + embedFieldEnd(rest)}; !field.empty()) {
            auto code = exprCompileInText(icon, object, {field.start + 1, field.end - 1}, interactive);
            if (code)
                textObjAddItem(object, {field, embedStoreCode(std::move(*code)), TextItemKind::Field});
            else
                result = code.error().code;
            at = field.end;
        } else {
            at = textObjNextChar(object, at);
        }
    }
    return result;
}

void embedShowSource(TextObject& object, IconId icon, TextItem field) {
    if (field.data == kLiteralBrace) return textObjSetFieldText(object, kEscape, field.range);
    if (const std::optional<CompiledCode> code = embedLockCode(icon, field.data)) {
        const std::string source =
            convertLineEnds(exprTokensToText(libResolveIcon(icon), *code), LineEnd::Cr);
        textObjSetFieldText(object, '{' + source + '}', field.range);
    }
}

void embedRefreshFields(TextObject& object, IconId icon, PigFieldMode mode) {
    forEachField(object, [&](const TextItem& field) {
        if (mode == PigFieldMode::Source)
            embedShowSource(object, icon, field);
        else if (mode == PigFieldMode::Values && field.data != kLiteralBrace)
            embedEvaluateField(object, icon, field);
        else
            textObjSetFieldText(object, {}, field.range);
    });
    if (mode != PigFieldMode::Source) return;
    embedDropFields(object);
    embedNoteLinks(object);
}

void embedShowValueIn(TextObject& object, int32_t field, const Value& value) {
    forEachField(object, [&](const TextItem& item) {
        if (item.data == field) embedShowValue(object, item.range, value);
    });
}

int embedCountFields(const TextObject& object) { return int(std::ranges::count_if(object.items, isField)); }

void embedDropFields(TextObject& object) {
    forEachField(object, [&](const TextItem& field) {
        embedFreeSlot(field.data);
        textObjSetRunHidden(object, field.range, false);
    });
    if (std::erase_if(object.items, isField) > 0) textObjMarkRunsStale(object);
}

void embedEscapeBraces(TextObject& object) {
    std::vector<int> braces;
    for (auto at = textObjFindChars(object, 0, "{"); at; at = textObjFindChars(object, *at + 1, "{")) {
        if (!isInField(object, *at)) braces.push_back(*at);
    }
    for (; !braces.empty() && object.length() < kMaxTextLength; braces.pop_back()) {
        const int at = braces.back();
        const bool followsItsEscape = isInField(object, at - 1) && object.text[at - 1] == kEscape.front();
        if (followsItsEscape) continue;
        textObjSetFieldText(object, kEscapedBrace, {at, at + 1});
        textObjAddItem(object, {{at, at + 1}, kLiteralBrace, TextItemKind::Field});
    }
}

bool embedChanged() { return linksChanged; }

void embedClearChanged() { linksChanged = false; }

void embedNoteLinks(const TextObject& object) {
    linksChanged |= std::ranges::count(object.items, TextItemKind::Link, &TextItem::kind) > 0;
}

}  // namespace loom
