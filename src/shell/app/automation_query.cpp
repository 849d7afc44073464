/*
 * Answers a query sent to the main window about a variable's value or the objects on screen.
 * qapQuery unpacks the query from the message, hands it to one of two helpers and writes the
 * result back into the sender's own struct. Without an open course the answer is 0.
 */
#include "shell/app/automation_query.h"

#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "engine/variables/variables.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "storage/document/course.h"

namespace loom {
namespace {

// One more than the longest text: names and answers are cut at 255 characters.
constexpr size_t kFieldSize = 256;

std::optional<Value> valueAskedFor(const AutomationQuery& query) {
    const IconId holder = fileHolder(kCourseFile);
    const VariableId id = varLookup(holder, strCopyN(query.name, kFieldSize));
    if (id == VariableId::None) return std::nullopt;
    if (query.kind == AutomationQuery::Kind::InitialValue) return varInitialValue(holder, id);
    return exVarGet({}, id);
}

Answer listObjects(AutomationQuery& query) {
    query.objects.clear();
    for (const DisplayObject& object : screenList().backToFront()) {
        // Objects without a trailer are left out of both the list and the count.
        if (const EngineTrailer* trailer = exTrailer(object)) query.objects.push_back(trailer->ref());
    }
    return std::ssize(query.objects);
}

}  // namespace

Answer qapQuery(const Message& message) {
    // This form of any_cast gives null for another payload type instead of throwing.
    const auto* payload = std::any_cast<AutomationQuery*>(&message.data);
    if (!payload || !isCourseOpen()) return 0;
    AutomationQuery& query = **payload;
    if (query.kind == AutomationQuery::Kind::Objects) return listObjects(query);
    const std::optional<Value> value = valueAskedFor(query);
    if (!value) return 0;
    // Quoting tells text from numbers: the text 5 comes back in quotes, the number 5 without. The
    // limit includes the quotes.
    query.answer = strCopyN(value->isText() ? strQuote(value->text()) : valueToText(*value), kFieldSize);
    return 1;
}

}  // namespace loom
