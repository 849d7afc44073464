/*
 * Records what tracked expressions deliver while a test runs statements. An expression is compiled
 * and stored on an icon with its dependencies, then tracked as a Motion trigger. Statements run in
 * the session, an explicit update follows, and the handler appends the text of each value it is
 * given to a shared list, which is emptied as it is read.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/tracking/dependencies.h"
#include "engine/tracking/live_expressions.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_properties.h"
#include "support/variables_session.h"

namespace loom {

/// Notes every change of a live expression of the kind `Motion`.
class RunTest : public testing::Test {
protected:
    using Changes = std::vector<std::string>;

    RunTest() {
        setTriggerHandler(TriggerKind::Motion, [this](IconId icon, PropertyTag, Value& value, int32_t) {
            changes.push_back(valueToText(value));
            if (onChange) onChange(icon);
        });
    }
    // The handler holds a pointer to this fixture, so an empty one takes its place before the
    // members it writes to are destroyed.
    ~RunTest() override { setTriggerHandler(TriggerKind::Motion, {}); }

    static void storeExpression(IconId icon, PropertyTag tag, std::string_view source) {
        const Result<CompiledCode, CompileError> code = exprCompile(icon, source);
        ASSERT_TRUE(code) << source;
        ASSERT_EQ(iconPropSet(icon, tag, code->bytes()), Error::None);
        // Derived from the same bytes as the stored expression, so the two properties have to be
        // written together.
        ASSERT_EQ(iconPropSet(icon, dependencyTagOf(tag), exExprDependencies(icon, code->bytes())),
                  Error::None);
    }

    /// A new icon with that live expression; the null id when it is not tracked.
    static IconId track(std::string_view source, Flags<LiveFlag> flags = {}) {
        const IconId icon = TestCourse::add(IconType::Display);
        storeExpression(icon, kTag, source);
        return exTrackAddFromProperty(TriggerKind::Motion, icon, kTag, flags) ? icon : IconId();
    }

    /// The changes that the statements bring about.
    Changes changesAfter(std::string_view statements) {
        EXPECT_FALSE(session.run(statements).starts_with("error")) << statements;
        // The changes are read after this update, so it has to come between the statements and the
        // exchange.
        exTrackUpdate();
        return std::exchange(changes, {});
    }

    static constexpr PropertyTag kTag = PropertyTag::FirstObjectExpression;
    static constexpr IconId kFile = fileHolder(kCourseFile);

    VariablesSession session;
    Changes changes;
    std::function<void(IconId)> onChange;
};

}  // namespace loom
