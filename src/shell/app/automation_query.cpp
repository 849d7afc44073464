#include "shell/app/automation_query.h"

#include "core/text/quoting.h"
#include "core/text/strings.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "platform/base/not_built.h"
#include "storage/document/course.h"

namespace loom {
namespace {

constexpr size_t kFieldSize = 256;

std::optional<Value> valueAskedFor(const AutomationQuery& query) {
    const IconId holder = fileHolder(kCourseFile);
    const VariableId id = varLookup(holder, strCopyN(query.name, kFieldSize));
    if (id == VariableId::None) return std::nullopt;
    if (query.kind == AutomationQuery::Kind::InitialValue) return varInitialValue(holder, id);
    notBuilt("automation queries about the running piece");
    return std::nullopt;
}

}  // namespace

Answer qapQuery(const Message& message) {
    const auto* payload = std::any_cast<AutomationQuery*>(&message.data);
    if (!payload || !isCourseOpen()) return 0;
    AutomationQuery& query = **payload;
    const std::optional<Value> value = valueAskedFor(query);
    if (!value) return 0;
    query.answer = strCopyN(value->isText() ? strQuote(value->text()) : valueToText(*value), kFieldSize);
    return 1;
}

}  // namespace loom
