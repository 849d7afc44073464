#pragma once

#include <map>
#include <string>
#include <string_view>

#include "lang/code/compiled_code.h"
#include "lang/host.h"
#include "lang/interpreter/interpreter.h"
#include "support/test_course.h"

namespace loom {

/// Keeps variables as simply as the interface allows, in place of the engine.
class PlainVariableStore : public VariableStore {
public:
    Value exVarGet(IconId context, VariableId id, IconId qualifier) override;
    void exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value) override;
    Value* exVarStorage(IconId context, VariableId id, IconId qualifier) override;
    Value exVarGetUser(IconId owner, VariableId id) override { return values_[{owner, id}]; }
    void exVarSetUser(IconId owner, VariableId id, const Value& value) override {
        values_[{owner, id}] = value;
    }

    void clear() { values_.clear(); }

private:
    Value& place(IconId context, VariableId id, IconId qualifier);

    std::map<std::pair<IconId, VariableId>, Value> values_;
};

/// The language without an engine: a course with the Calculation icon "Script" and the
/// variables a, b, c, i, s, x and L. Only `Rect`, `Point`, `Eval` and `ListCount` have (simple) bodies.
class LanguageSession {
public:
    LanguageSession();
    LanguageSession(const LanguageSession&) = delete;
    LanguageSession& operator=(const LanguageSession&) = delete;
    ~LanguageSession();

    /// Adds a Calculation icon to the flowline.
    static IconId addIcon(std::string_view title) { return TestCourse::add(IconType::Calc, title); }

    /// The text of the expression's value, or "error N" with the code of compiling or running it.
    std::string eval(std::string_view expression);
    /// Runs the statements, whose lines end in LF here, and answers `eval("x")` or their "error N". With
    /// `CodePaths::Plain`, each step runs by itself in full.
    std::string run(std::string_view statements, CodePaths paths = CodePaths::Quick);

    TestCourse course;
    PlainVariableStore store;
    IconId icon;
};

}  // namespace loom
