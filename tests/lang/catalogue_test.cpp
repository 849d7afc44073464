#include <gtest/gtest.h>

#include "lang/functions/function_table.h"
#include "lang/help_text.h"
#include "lang/variables/system_variables.h"

namespace loom {
namespace {

/// The first line of a help text; a text without a description after it has none.
std::string formOf(const std::string& help) {
    const size_t end = help.find("\r\n");
    return end == std::string::npos ? "" : help.substr(0, end);
}

struct ArgumentCounts {
    int required = 0;
    int all = 0;
};

/// Of a form like `Name(a, "b, c" [, d, ...])`.
ArgumentCounts argumentsShown(std::string_view form) {
    ArgumentCounts counts;
    bool optional = false, quoted = false, inArgument = false;
    for (const char c : form.substr(form.find('(') + 1)) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '[') optional = true;
        if (!quoted && c == ',') inArgument = false;
        if (inArgument || std::string_view(" ,.[])").find(c) != std::string_view::npos) continue;
        inArgument = true;
        ++counts.all;
        if (!optional) ++counts.required;
    }
    return counts;
}

TEST(Catalogue, FunctionsAreFoundByIdAndName) {
    ASSERT_EQ(sysfnTable().size(), 365u);
    for (const SysFuncEntry& entry : sysfnTable()) {
        EXPECT_EQ(sysfnEntry(functionId(entry.id)), &entry);
        EXPECT_EQ(sysfnFindByName(entry.name), entry.name.empty() ? nullptr : &entry);
    }
    EXPECT_EQ(sysfnFindByName("aBs")->id, SysFn::ABS);
    EXPECT_FALSE(sysfnEntry(FunctionId(30999)) || sysfnEntry(FunctionId(31365)));

    const SysFuncEntry& repeating = sysfnEntry(SysFn::GetFunctionList);
    EXPECT_EQ(repeating.argType(0), ValueType::Integer);
    EXPECT_EQ(repeating.argType(50), ValueType::Symbol);
    EXPECT_EQ(sysfnEntry(SysFn::SystemMessageBox).argType(6), ValueType::Symbol);
    EXPECT_FALSE(sysfnEntry(SysFn::SystemMessageBox).argType(7));

    const SysFuncEntry objects{SysFn::ABS, "Objects", SysFnCategory::Hidden, ValueType::Any, "PqTo", {}};
    EXPECT_EQ(objects.argType(0), ValueType::PropertyList);
    EXPECT_EQ(objects.argType(1), ValueType::Rect);
    EXPECT_EQ(objects.argType(2), ValueType::Point);
    EXPECT_EQ(objects.argType(3), ValueType::LinearList);
}

TEST(Catalogue, VariablesAreFoundByIdAndName) {
    ASSERT_EQ(sysvarTable().size(), 252u);
    for (const SysVarDescriptor& entry : sysvarTable()) {
        EXPECT_EQ(sysvarDescriptor(variableId(entry.id)), &entry);
        EXPECT_EQ(sysvarFindByName(entry.name), entry.name.empty() ? nullptr : &entry);
    }
    for (const int unused : {8192, 8263, 8447}) EXPECT_FALSE(sysvarDescriptor(VariableId(unused)));
}

TEST(Help, EachFunctionShowsACallThatCompiles) {
    for (const SysFuncEntry& entry : sysfnTable()) {
        if (entry.name.empty()) continue;
        const std::string form = formOf(sysfnHelpText(entry.id));
        ASSERT_NE(form.find(std::string(entry.name) + '('), std::string::npos) << entry.name;
        if (entry.id == SysFn::Test) continue;
        const ArgumentCounts shown = argumentsShown(form);
        EXPECT_GE(shown.required, entry.minArgs()) << form;
        EXPECT_LE(shown.all, entry.maxArgs()) << form;
    }
    for (const LanguageElement& element : languageElements())
        EXPECT_NE(formOf(languageElementHelpText(element)), "") << element.name;
}

TEST(Help, EachVariableSaysWhetherItTakesAnIconAndCanBeSet) {
    for (const SysVarDescriptor& entry : sysvarTable()) {
        if (entry.name.empty()) continue;
        const std::string help = sysvarDescription(entry.id);
        EXPECT_TRUE(formOf(help).starts_with(entry.name)) << entry.name;
        if (!entry.listed() || entry.qualifier == SysVarQualifier::ExecutingIcon) continue;
        EXPECT_EQ(formOf(help).find('@') != std::string::npos, entry.qualifier != SysVarQualifier::None)
            << help;
        const bool saysSet =
            help.find("et it") != std::string::npos || help.find("Setting it") != std::string::npos;
        EXPECT_EQ(saysSet, entry.assignable()) << help;
    }
}

}  // namespace
}  // namespace loom
