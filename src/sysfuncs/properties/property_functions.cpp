// GetIconProperty and SetIconProperty: between what a script sees and what a property holds.

#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "engine/transitions/plugin_transitions.h"
#include "engine/transitions/transition_settings.h"
#include "engine/variables/variables.h"
#include "lang/functions/binding.h"
#include "storage/icons/icon_tree.h"
#include "sysfuncs/properties/icon_property.h"
#include "sysfuncs/properties/sprite_functions.h"
#include "sysfuncs/reporting.h"

namespace loom {
namespace {

constexpr int kHighestFlagValue = 2;

// This name and the one below are the keys that transitionToScript writes and transitionFromScript
// looks up, so a list read from a property has the shape that can be written back.
Value categoryKey() { return symIntern("category"); }
Value transitionKey() { return symIntern("transition"); }

// A plug-in's id leads to an index into transPlugins(), and its category is given as
// transCategoryShown has it. Another id is looked up in the given menu alone, so a transition that
// this menu does not list reads as the empty value.
Value transitionToScript(TransitionMenu menu, Transition id) {
    if (const std::optional<size_t> index = transPluginIdIndex(id)) {
        const PluginTransition& plugin = transPlugins()[*index];
        return valueNewPropertyList(
            {{categoryKey(), transCategoryShown(plugin.category)}, {transitionKey(), plugin.displayName}});
    }
    for (const NamedTransition& entry : transMenuEntries(menu)) {
        if (entry.id == id)
            return valueNewPropertyList(
                {{categoryKey(), transBuiltInCategory()}, {transitionKey(), entry.name}});
    }
    return {};
}

// Undoes transitionToScript: the category picks the search, the name picks the entry, and the
// result is the transition's id as an integer. A missing key, or a name that the chosen search
// does not find, is BadParameter.
Result<Value, ExprError> transitionFromScript(TransitionMenu menu, const Value& list) {
    if (!list.isPropertyList()) return ExprError::BadParameter;
    const Value* category = list.object()->property(categoryKey());
    const Value* name = list.object()->property(transitionKey());
    if (!category || !name) return ExprError::BadParameter;
    if (!strEqualNoCase(category->text(), transBuiltInCategory())) {
        // By the name that the Transition dialog shows, or else by the one that the plug-in registers.
        const std::vector<PluginTransition>& plugins = transPlugins();
        // The first match wins. The position in this list is what makes the id, and
        // transitionToScript turns the id back into that position.
        for (size_t index = 0; index < plugins.size(); ++index) {
            if (strEqualNoCase(transCategoryShown(plugins[index].category), category->text()) &&
                (strEqualNoCase(plugins[index].displayName, name->text()) ||
                 strEqualNoCase(plugins[index].name, name->text())))
                return Value(raw(transPluginId(index)));
        }
        return ExprError::BadParameter;
    }
    for (const NamedTransition& entry : transMenuEntries(menu)) {
        if (strEqualNoCase(entry.name, name->text())) return Value(raw(entry.id));
    }
    return ExprError::BadParameter;
}

Value toScript(const IconPropEntry& property, const Value& held) {
    using enum IconPropKind;
    // Inside this function `using enum` makes Transition a kind of property, so the type of that
    // name has to be written with its namespace.
    if (property.kind == Transition)
        return transitionToScript(property.menu, loom::Transition(held.integer()));
    if (property.kind != Choice && property.kind != TransitionChoice) return held;
    // A held code that the list does not name reads as the empty value and not as a number.
    for (const CodedName& choice : strCodeListEntries(property.choices)) {
        if (choice.code == held.integer()) return symIntern(choice.name);
    }
    return {};
}

Result<Value, ExprError> fromScript(const IconPropEntry& property, const Value& given) {
    using enum IconPropKind;
    switch (property.kind) {
    case Transition: return transitionFromScript(property.menu, given);
    case Choice:
    case TransitionChoice:
        // The two failures differ: a value that is no symbol is BadParameter, while a symbol that
        // the list lacks is InvalidSymbol.
        if (!given.isSymbol()) return ExprError::BadParameter;
        for (const CodedName& choice : strCodeListEntries(property.choices)) {
            if (strEqualNoCase(choice.name, symName(given.symbol()))) return Value(choice.code);
        }
        return ExprError::InvalidSymbol;
    // Expressions are held as text, so a number given here is turned into its text first.
    case Expression:
    case TransitionExpression: return Value(valueToText(given));
    case Flag:
        if (given.integer() < 0 || given.integer() > kHighestFlagValue) return ExprError::BadParameter;
        [[fallthrough]];
    case Number:
        if (!given.isInteger()) return ExprError::BadParameter;
        return given;
    default: return given;
    }
}

const IconPropEntry* findProperty(SymbolId name) { return iconPropFindByName(symName(name)); }

// A Sprite icon also has the properties of its asset.
bool isSprite(IconId icon) { return iconIsValid(icon) && iconType(icon) == IconType::Sprite; }

// The table of icon properties comes first, so a sprite's asset is asked just for names that the
// table lacks. Failure shows as the empty value, and EvalStatus is not touched here.
Value getIconProperty(IconId icon, SymbolId name) {
    const IconPropEntry* property = findProperty(name);
    if (!property && isSprite(icon)) return sfSpriteGetIconProperty(icon, name).value_or(Value());
    const std::optional<Value> held = property ? iconPropRead(*property, icon) : std::nullopt;
    return held ? toScript(*property, *held) : Value();
}

bool setIconProperty(IconId icon, SymbolId name, const Value& given) {
    // Sets EvalStatus, with the icon's number as the message's subject, and gives false so that a
    // caller can return it directly.
    const auto refuse = [icon](ExprError why) {
        reportEvalStatus(why, std::to_string(icon.bits()));
        return false;
    };
    if (!iconIsValid(icon)) return refuse(ExprError::NoSuchIcon);
    const IconPropEntry* property = findProperty(name);
    if (!property && isSprite(icon)) {
        // No value means that the asset could not be had, which is reported as InvalidSymbol. A
        // true or false from the asset is returned without a report from here.
        const std::optional<bool> set = sfSpriteSetIconProperty(icon, name, given);
        if (!set) return refuse(ExprError::InvalidSymbol);
        return *set;
    }
    if (!property) return refuse(ExprError::InvalidSymbol);
    const Result<Value, ExprError> value = fromScript(*property, given);
    if (!value) return refuse(value.error());

    // The status is cleared before the write so that the test below can tell an error reported
    // during the write from one left by an earlier call.
    reportEvalStatus(ExprError::None);
    if (iconPropWrite(*property, icon, {*value})) return true;
    // An expression that does not compile has told why.
    return exVarGet(SysVar::EvalStatus).integer() == 0 && refuse(ExprError::ImproperAssignment);
}

}  // namespace

void bindIconPropertyFunctions() {
    sysfnBind(SysFn::GetIconProperty, getIconProperty);
    sysfnBind(SysFn::SetIconProperty, setIconProperty);
    bindSpriteFunctions();
}

}  // namespace loom
