#include <gtest/gtest.h>

#include <algorithm>
#include <map>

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

TEST(Catalogue, EachCategoryListsItsFunctions) {
    using enum SysFnCategory;
    const std::map<SysFnCategory, int> expected = {
        {Math, 26},     {String, 31}, {General, 49},      {Time, 8},  {Jump, 9},     {Video, 10},
        {Graphics, 14}, {File, 8},    {Framework, 9},     {Icon, 27}, {Ole, 9},      {Platform, 5},
        {Network, 14},  {List, 22},   {Construction, 48}, {Cmi, 58},  {Obsolete, 4}, {Hidden, 14}};
    std::map<SysFnCategory, int> counted;
    for (const SysFuncEntry& entry : sysfnTable()) ++counted[entry.category];
    EXPECT_EQ(counted, expected);
    EXPECT_TRUE(std::ranges::all_of(sysfnTable(), [](const SysFuncEntry& entry) {
        return entry.listed() == (entry.category != Obsolete && entry.category != Hidden);
    }));
}

// What stored code and scripts rely on, for a row or more of every category, result, context and flag.
TEST(Catalogue, FunctionsHaveTheirNamesArgumentsResultsAndFlags) {
    using enum SysFnCategory;
    using Type = ValueType;
    constexpr int kTracked = 1, kRemote = 2, kEval = 4, kIo = 8;
    const struct {
        int id;
        std::string_view name;
        SysFnCategory category;
        ValueType result;
        std::string_view signature;
        int flags;
        bool calcOnly;
    } rows[] = {
        {31000, "ABS", Math, Type::Number, "N", kRemote, false},
        {31013, "Round", Math, Type::Real, "Rl", kRemote, false},
        {31223, "Min", Math, Type::Number, "Annnnnnnnn", kRemote, false},
        {31232, "Sum", Math, Type::Integer, "Alllllllll", kRemote, false},
        {31237, "Real", Math, Type::Real, "A", kRemote, false},
        {31012, "SubStr", String, Type::Text, "SLL", kRemote, false},
        {31054, "Eval", String, Type::Any, "Sss", kEval, false},
        {31235, "Symbol", String, Type::Symbol, "A", kRemote, false},
        {31359, "URLDecode", String, Type::Text, "S", kRemote, false},
        {31017, "WaitMouseUp", General, Type::Integer, "", 0, false},
        {31043, "Quit", General, Type::Integer, "l", 0, true},
        {31069, "Initialize", General, Type::Integer, "vvvvvvvvvv", 0, true},
        {31201, "CallObject", General, Type::Any, "LSa.", kRemote, false},
        {31239, "TypeOf", General, Type::Symbol, "A", kRemote, false},
        {31241, "SendEventReply", General, Type::Integer, "AA", 0, false},
        {31243, "CallTarget", General, Type::Any, "Sa.", kRemote, false},
        {31357, "CallScriptIcon", General, Type::Any, "Lall", kEval, true},
        {31364, "SystemMessageBox", General, Type::Integer, "LSSayly", kRemote, false},
        {31040, "DateToNum", Time, Type::Integer, "LLL", kRemote, false},
        {31039, "MonthName", Time, Type::Text, "L", kRemote, false},
        {31090, "GoTo", Jump, Type::Integer, "L", 0, true},
        {31107, "ResumeFileName", Jump, Type::Text, "s", kRemote, false},
        {31139, "VideoSend", Video, Type::Text, "SL", 0, false},
        {31197, "SetPalette", Graphics, Type::Integer, "slal", 0, false},
        {31081, "DrawLine", Graphics, Type::Integer, "Lllll", kRemote, true},
        {31060, "WriteExtFile", File, Type::Integer, "SS", kRemote | kIo, true},
        {31099, "Catalog", File, Type::Text, "Ss", kRemote | kIo, false},
        {31141, "PageHistoryTitle", Framework, Type::Text, "Ll", kTracked | kRemote, false},
        {31146, "FindText", Framework, Type::Integer, "Sllllll", 0, false},
        {31115, "IconLogTitle", Icon, Type::Text, "ll", kTracked | kRemote, false},
        {31261, "IconID", Icon, Type::Integer, "A", kRemote, true},
        {31164, "OLEGetTrigger", Ole, Type::Integer, "L", kTracked, false},
        {31159, "OLEDoVerb", Ole, Type::Integer, "Ls", 0, true},
        {31198, "TestPlatform", Platform, Type::Any, "AAa", kRemote, false},
        {31124, "CloseWindow", Platform, Type::Integer, "S", 0, false},
        {31049, "PostURL", Network, Type::Text, "SSll", kIo, false},
        {31183, "NetDownload", Network, Type::Text, "S", kIo, true},
        {31192, "NetLastModDate", Network, Type::Any, "Sll", 0, false},
        {31046, "List", List, Type::Any, "Ass", kRemote | kEval, false},
        {31211, "Array", List, Type::Any, "ALlllllllll", kRemote, false},
        {31219, "SortByValue", List, Type::Integer, "Aaaaaaaaaa", 0, false},
        {31245, "GetVariable", Construction, Type::Any, "Sl", kRemote | kEval, false},
        {31335, "PackageFile", Construction, Type::Integer, "SLLLLLo", kRemote | kIo, true},
        {31342, "GetExternalMedia", Construction, Type::Any, "L", kRemote | kEval, true},
        {31344, "IsLibraryChanged", Construction, Type::Integer, "A", kRemote | kIo, true},
        {31338, "GetFunctionList", Construction, Type::Any, "Ly.", kRemote, true},
        {31360, "LaunchCommand", Construction, Type::Integer, "LSs", kRemote | kIo, true},
        {31311, "CMIAddInteractionEx", Cmi, Type::Integer, "SSSSSSSSSSS", kRemote, false},
        {31346, "CMIGetAICCVersion", Cmi, Type::Text, "", kRemote, false},
        {31125, "SetMoov", Obsolete, Type::Integer, "a.", kRemote, false},
        {31126, "BackDoor", Hidden, Type::Any, "La.", kRemote, false},
        {31190, "", Hidden, Type::Integer, "Sl", 0, false},
        {31329, "SetDispText", Hidden, Type::Integer, "lls", kRemote, true},
        {31361, "CallScriptFile", General, Type::Any, "Sal", kEval | kIo, true},
    };
    constexpr int kReported = kTracked | kRemote | kEval | kIo;
    for (const auto& row : rows) {
        const SysFuncEntry* entry = sysfnEntry(FunctionId(row.id));
        ASSERT_TRUE(entry) << row.id;
        EXPECT_EQ(entry->name, row.name) << row.id;
        EXPECT_EQ(entry->category, row.category) << row.name;
        EXPECT_EQ(entry->result, row.result) << row.name;
        EXPECT_EQ(entry->signature, row.signature) << row.name;
        EXPECT_EQ(int(entry->flags.bits()) & kReported, row.flags) << row.name;
        EXPECT_EQ(entry->flags.has(SysFnFlag::CalcOnly), row.calcOnly) << row.name;
    }
    EXPECT_EQ(sysfnFindByName("setmoov")->id, SysFn::SetMoov);
}

TEST(Catalogue, SignaturesGiveTheCountsAndTypesOfArguments) {
    const auto shape = [](std::string_view signature) {
        return SysFuncEntry{SysFn::ABS, "Shape", SysFnCategory::Hidden, ValueType::Any, signature, {}};
    };
    const struct {
        std::string_view signature;
        int least, most;
        std::vector<std::pair<int, std::optional<ValueType>>> types;
    } cases[] = {
        {"", 0, 0, {{0, std::nullopt}}},
        {"a.", 0, kUnlimitedArguments, {{0, ValueType::Any}, {40, ValueType::Any}}},
        {"vvvvvvvvvv", 0, 10, {{0, ValueType::Reference}, {9, ValueType::Reference}, {10, std::nullopt}}},
        {"Sa.", 1, kUnlimitedArguments, {{0, ValueType::Text}, {1, ValueType::Any}, {50, ValueType::Any}}},
        {"SLL", 3, 3, {{2, ValueType::Integer}, {3, std::nullopt}}},
        {"LSSayly",
         3,
         7,
         {{0, ValueType::Integer},
          {2, ValueType::Text},
          {3, ValueType::Any},
          {4, ValueType::Symbol},
          {6, ValueType::Symbol},
          {7, std::nullopt}}},
        {"NRqt",
         2,
         4,
         {{0, ValueType::Number}, {1, ValueType::Real}, {2, ValueType::Rect}, {3, ValueType::Point}}},
    };
    for (const auto& one : cases) {
        const SysFuncEntry entry = shape(one.signature);
        EXPECT_EQ(entry.minArgs(), one.least) << one.signature;
        EXPECT_EQ(entry.maxArgs(), one.most) << one.signature;
        for (const auto& [position, type] : one.types)
            EXPECT_EQ(entry.argType(position), type) << one.signature << " at " << position;
    }
}

// The type, category, icon, assignment and the event that makes an expression that reads it run again.
TEST(Catalogue, VariablesHaveTheirTypesIconsAndEvents) {
    using enum SysVarCategory;
    using enum RuntimeEvent;
    using About = SysVarQualifier;
    using Type = ValueType;
    constexpr int32_t kOwnId = 0, kIcon = kTriggerIsIcon;
    const struct {
        int id;
        std::string_view name;
        ValueType type;
        SysVarCategory category;
        SysVarQualifier qualifier;
        bool assignable;
        bool calcOnly;
        RuntimeEvent event;
        int32_t trigger;
    } rows[] = {
        {8193, "NumEntry", Type::Text, Interaction, About::Interaction, false, false, EntryText, kIcon},
        {8195, "Random", Type::Integer, Hidden, About::None, false, false, None, 0},
        {8201, "EntryText", Type::Text, Interaction, About::Interaction, true, false, EntryText, kIcon},
        {8203, "TimeInInteraction", Type::Real, Interaction, About::Interaction, false, false, Timer, 500},
        {8205, "ChoiceNumber", Type::Integer, Interaction, About::Response, false, false, ResponseJudged, 0},
        {8209, "WindowLeft", Type::Integer, General, About::None, false, false, VariableChanged, kOwnId},
        {8215, "MatchedEver", Type::Logical, Interaction, About::Response, false, false, MatchedEver, kIcon},
        {8216, "BranchPath", Type::Integer, Interaction, About::Response, true, false, ResponseJudged, 0},
        {8227, "PathSelected", Type::Integer, Decision, About::DecisionPath, false, false, PathTaken, 0},
        {8232, "UserName", Type::Text, General, About::None, true, false, None, 0},
        {8237, "ClickX", Type::Integer, General, About::None, false, false, MouseButton, 0},
        {8240, "CursorY", Type::Integer, General, About::None, false, false, CursorMoved, 0},
        {8244, "TotalTime", Type::Text, Time, About::None, false, false, Timer, 60000},
        {8245, "TotalHours", Type::Real, Time, About::None, false, false, Timer, 5000},
        {8258, "Key", Type::Text, General, About::None, false, false, KeyPress, 0},
        {8260, "ExecutingIconID", Type::Integer, Icons, About::ExecutingIcon, false, false, Timer, 500},
        {8262, "e", Type::Real, General, About::None, false, false, None, 0},
        {8266, "FullTime", Type::Text, Time, About::None, false, false, Timer, 1000},
        {8273, "ShiftDown", Type::Logical, General, About::None, false, false, KeyState, 0x10010},
        {8274, "CommandDown", Type::Logical, General, About::None, false, false, KeyState, 0x1005F},
        {8275, "AltDown", Type::Logical, General, About::None, false, false, KeyState, 0x10012},
        {8276, "CapsLock", Type::Logical, General, About::None, false, false, KeyState, 0x10014},
        {8314, "ControlDown", Type::Logical, General, About::None, false, false, KeyState, 0x10011},
        {8278, "DisplayX", Type::Integer, Icons, About::AnyIcon, false, false, Display, kIcon},
        {8283, "Moving", Type::Logical, Icons, About::AnyIcon, false, false, Motion, kIcon},
        {8290, "Movable", Type::Logical, Icons, About::AnyIcon, true, false, None, 0},
        {8295, "Resume", Type::Logical, General, About::None, true, false, None, 0},
        {8299, "AllSelected", Type::Logical, Decision, About::Decision, false, false, MatchedEver, 0},
        {8304, "Within", Type::Logical, Icons, About::AnyIcon, false, false, IconEntered, kIcon},
        {8316, "IOStatus", Type::Integer, File, About::None, false, false, None, 0},
        {8329, "TimeOutLimit", Type::Real, General, About::None, true, false, VariableChanged, kOwnId},
        {8330, "ResponseTop", Type::Integer, Interaction, About::AnyIcon, false, false, ResponseArea, 0},
        {8349, "MoviePlaying", Type::Logical, General, About::None, false, false, MediaPlaying, 0},
        {8353, "SearchPath", Type::Text, File, About::None, true, false, VariableChanged, kOwnId},
        {8356, "PageCount", Type::Integer, Framework, About::Framework, false, false, Page, 0},
        {8361, "NavTo", Type::Integer, Framework, About::None, false, false, Navigation, 0},
        {8364, "CallStackText", Type::Text, Icons, About::None, false, false, CallStack, 0},
        {8367, "MediaPosition", Type::Integer, General, About::AnyIcon, false, false, MediaPosition, kIcon},
        {8368, "MediaPlaying", Type::Logical, General, About::AnyIcon, false, false, MediaPlaying, kIcon},
        {8369, "MediaLength", Type::Integer, General, About::AnyIcon, false, false, MediaLength, kIcon},
        {8374, "", Type::Integer, Hidden, About::AnyIcon, false, false, Timer, 500},
        {8393, "MediaRate", Type::Integer, General, About::AnyIcon, false, false, MediaRate, kIcon},
        {8396, "EventQueue", Type::LinearList, General, About::None, false, false, None, 0},
        {8397, "EventLastMatched", Type::EventList, General, About::OptionalIcon, false, false,
         VariableChanged, kOwnId},
        {8410, "CMITrackAllInteractions", Type::Logical, Cmi, About::None, true, true, None, 0},
        {8411, "CMITrackInteraction", Type::Logical, Cmi, About::Interaction, true, true, ResponseJudged, 0},
        {8424, "CMIScore", Type::Integer, Cmi, About::None, true, true, None, 0},
        {8432, "CMIObjectives", Type::LinearList, Cmi, About::None, false, true, None, 0},
        {8433, "KnowledgeObjectID", Type::Text, General, About::KnowledgeObject, true, false, None, 0},
        {8438, "", Type::Text, Hidden, About::None, false, false, None, 0},
        {8446, "UserApplicationData", Type::Text, File, About::None, false, false, None, 0},
    };
    for (const auto& row : rows) {
        const SysVarDescriptor* entry = sysvarDescriptor(VariableId(row.id));
        ASSERT_TRUE(entry) << row.id;
        EXPECT_EQ(entry->name, row.name) << row.id;
        EXPECT_EQ(entry->type, row.type) << row.id;
        EXPECT_EQ(entry->category, row.category) << row.id;
        EXPECT_EQ(entry->qualifier, row.qualifier) << row.id;
        EXPECT_EQ(sysvarIsAssignable(VariableId(row.id)), row.assignable) << row.id;
        EXPECT_EQ(sysvarIsCalculationOnly(VariableId(row.id)), row.calcOnly) << row.id;
        EXPECT_EQ(entry->change.event, row.event) << row.id;
        EXPECT_EQ(entry->trigger(), row.event == VariableChanged ? row.id : row.trigger) << row.id;
    }
    EXPECT_EQ(sysvarFindByName("uSERnAME")->id, SysVar::UserName);
    EXPECT_FALSE(sysvarFindByName("NoSuchVariable"));
    for (const int outside : {8192, 8447}) EXPECT_FALSE(sysvarIsCalculationOnly(VariableId(outside)));
    const Value initial = sysvarInitialValue(SysVar::Pi);
    EXPECT_TRUE(initial.isInteger() && initial.integer() == 0);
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
