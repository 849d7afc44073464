// Linear and property lists. Where a function takes any list, a point or a rectangle is one too.

#include <set>

#include "core/text/strings.h"
#include "lang/functions/binding.h"
#include "lang/variables/user_variables.h"
#include "sysfuncs/general/general_functions.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

bool isPropertyList(const ComplexObject* list) { return list && list->hasProperties(); }

Value copyOrEmpty(const Value* value) { return value ? *value : Value(); }

int addProperty(ComplexObject* list, const Value& name, const Value& value, std::optional<int> position) {
    if (!isPropertyList(list)) return kWrongArguments;
    if (position) return raw(list->insertProperty(*position, name, value));
    return list->addProperty(name, value) ? 0 : kWrongArguments;
}

int deleteAtProperty(ComplexObject* list, const Value& name) {
    const int position = isPropertyList(list) ? list->findName(name) : 0;
    return position ? raw(list->deleteAt(position)) : kWrongArguments;
}

enum class SortKey { Values, Names };

/// Puts several lists of one length into the order of the first. A last argument that is no list tells
/// whether that order ascends.
int sortTogether(Arguments lists, SortKey key) {
    SortOrder order = SortOrder::Ascending;
    if (lists.size() > 1 && !lists.back().isObject()) {
        if (!valueIsTrue(lists.back())) order = SortOrder::Descending;
        lists = lists.first(lists.size() - 1);
    }
    const ComplexObject* leader = lists.empty() ? nullptr : lists.front().object();
    if (!leader || (key == SortKey::Names && !leader->hasProperties())) return kWrongArguments;

    std::set<ComplexObject*> distinct;  // A list that is named twice must not be rearranged twice.
    for (const Value& list : lists) {
        if (!list.isObject() || list.object()->count() != leader->count()) return kWrongArguments;
        distinct.insert(list.object());
    }
    const std::vector<size_t> indexes =
        listSortedIndexes(key == SortKey::Names ? leader->names() : leader->values(), order);
    for (ComplexObject* list : distinct) list->reorder(indexes);
    return 0;
}

Value makeArray(const Value& fill, Arguments dimensions) {
    if (dimensions.empty()) return {};
    const Value array = valueNewComplex(ValueType::LinearList, valueToInteger(dimensions.front()), fill);
    if (dimensions.size() == 1) return array;

    for (int position = 1; position <= valueListCount(array); ++position) {
        const Value row = makeArray(fill, dimensions.subspan(1));
        if (!row.isObject() || failed(array.object()->setAt(position, row))) return {};
    }
    return array;
}

Value toList(const Value& value, std::string_view decimal, std::string_view separator) {
    reportEvalStatus(ExprError::None);
    if (value.isLinearList()) return value;
    if (!strTrim(value.text()).starts_with('[')) return valueNewList({&value, 1});

    const auto firstOf = [](std::string_view text) { return text.empty() ? '\0' : text.front(); };
    const Result<Value, CompileError> list =
        varEvaluateInitial(sysfnCurrentIcon(), value.text(), InitialValueText::ConstantOnly,
                           {firstOf(decimal), firstOf(separator)});
    if (!list) reportEvalStatus(list.error(), value.text());
    return list.valueOr({});
}

}  // namespace

void bindListFunctions() {
    sysfnBind(SysFn::List, toList);
    sysfnBind(SysFn::Array, makeArray);
    sysfnBind(SysFn::CopyList, [](const Value& list) {
        return list.isObject() ? valueDeepCopy(list).value_or(Value()) : Value();
    });

    sysfnBind(SysFn::ListCount, [](ComplexObject* list) { return list ? list->count() : kWrongArguments; });
    sysfnBind(SysFn::ValueAtIndex, [](ComplexObject* list, int position) {
        return list ? copyOrEmpty(list->valueAt(position)) : Value();
    });
    sysfnBind(SysFn::PropertyAtIndex, [](ComplexObject* list, int position) {
        return list ? copyOrEmpty(list->nameAt(position)) : Value();
    });
    sysfnBind(SysFn::FindValue, [](ComplexObject* list, const Value& value, std::optional<int> from) {
        return list ? list->findValue(value, from.value_or(1)) : kWrongArguments;
    });
    sysfnBind(SysFn::FindProperty, [](ComplexObject* list, const Value& name, std::optional<int> from) {
        return isPropertyList(list) ? list->findName(name, from.value_or(1)) : kWrongArguments;
    });

    // Bound as a lambda, so that the most common way to build a list takes no further call.
    sysfnBind(SysFn::AddLinear, [](ComplexObject* list, const Value& value, std::optional<int> position) {
        if (!list || list->kind() != ValueType::LinearList) return kWrongArguments;
        if (position) return raw(list->insertAt(*position, value));
        return list->add(value) ? 0 : kWrongArguments;
    });
    sysfnBind(SysFn::AddProperty, addProperty);
    sysfnBind(SysFn::SetAtIndex, [](ComplexObject* list, const Value& value, int position) {
        return list ? raw(list->setAt(position, value)) : kWrongArguments;
    });
    sysfnBind(SysFn::DeleteAtIndex, [](ComplexObject* list, int position) {
        return list ? raw(list->deleteAt(position)) : kWrongArguments;
    });
    sysfnBind(SysFn::DeleteAtProperty, deleteAtProperty);
    sysfnBind(SysFn::SortByValue, [](Arguments lists) { return sortTogether(lists, SortKey::Values); });
    sysfnBind(SysFn::SortByProperty, [](Arguments lists) { return sortTogether(lists, SortKey::Names); });
}

}  // namespace loom
