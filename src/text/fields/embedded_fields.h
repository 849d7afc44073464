#pragma once

// Expressions in braces. As source they are plain characters; `embedFindFields` compiles them and covers
// each with a field item, after which they can show their values.
//
// The `data` of a field or link item says where its code is: a positive number is a property tag of the icon,
// a negative one a slot of the table in field_code.h, and `kLiteralBrace` marks the backslash of a "\{".

#include "graphics/picture/host.h"
#include "lang/expr_error.h"
#include "lang/values/value.h"
#include "platform/drawing/dc_handle.h"
#include "text/object/text_object.h"

namespace loom {

inline constexpr int32_t kLiteralBrace = 0;

/// The length, with both braces, of the field that the text starts with; 0 when it is none.
int embedFieldEnd(std::string_view text);

/// A field that does not compile stays plain text; the result is the error of the last such one. With a
/// drawing context the author is helped with each fault, and the faulty part is selected.
ExprError embedFindFields(TextObject& object, IconId icon, Dc interactive = {});
/// `Source` also drops the field items, so the fields must be found anew.
void embedRefreshFields(TextObject& object, IconId icon, PigFieldMode mode);
/// Shows the source of one field, whose item stays.
void embedShowSource(TextObject& object, IconId icon, TextItem field);
/// Shows a value in the field whose code is there.
void embedShowValueIn(TextObject& object, int32_t field, const Value& value);

/// Literal braces count too.
int embedCountFields(const TextObject& object);
/// The characters stay as they are.
void embedDropFields(TextObject& object);
/// Makes every "{" outside the field items a literal one.
void embedEscapeBraces(TextObject& object);

// Whether a text with link items has been turned into source since the last clearing.
bool embedChanged();
void embedClearChanged();
void embedNoteLinks(const TextObject& object);

}  // namespace loom
