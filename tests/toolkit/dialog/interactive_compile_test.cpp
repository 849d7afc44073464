/*
 * Compiles expressions through the interactive entry point and checks what the user would meet on
 * the way: an offer to create an unknown variable, a selected piece of source, or an alert. The
 * fixture answers the dialog through a shared hook and records the offers, while a callback
 * records the selection. The tests compare these records with the returned error code.
 */
#include "toolkit/dialog/interactive_compile.h"

#include <gtest/gtest.h>

#include "lang/variables/user_variables.h"
#include "support/alert_recorder.h"
#include "support/language_session.h"
#include "toolkit/dialog/host.h"

namespace loom {
namespace {

class InteractiveCompile : public testing::Test {
protected:
    InteractiveCompile() {
        // The variable already exists when the hook runs, so it can be named by its id; turning
        // the offer down means deleting it here before returning false.
        dialogHooks().varNewDialog = [this](IconId holder, VariableId id) {
            offered.push_back(varQualifiedName(holder.file(), id, holder));
            if (!confirms) varDelete(holder, id);
            return confirms;
        };
    }
    ~InteractiveCompile() override { dialogHooks() = {}; }

    ExprError compile(std::string_view source) {
        const auto select = [&](SourceRange range) {
            // A compile that selects nothing leaves the text of an earlier one in place.
            selected = source.substr(range.position, range.length);
        };
        return compileExpressionInteractive(session.icon, source, {}, select).error().code;
    }

    LanguageSession session;
    AlertRecorder alerts;
    bool confirms = true;
    std::vector<std::string> offered;
    std::string selected;
};

TEST_F(InteractiveCompile, UnknownVariablesAreOfferedOneByOne) {
    session.addIcon("Quiz");
    EXPECT_EQ(compile("my score + goes@\"Quiz\""), ExprError::None);
    EXPECT_EQ(offered, (std::vector<std::string>{"my score", "goes@\"Quiz\""}));
    EXPECT_EQ(selected, "");

    confirms = false;
    EXPECT_EQ(compile("1 + bonus"), ExprError::UndefinedVariable);
    // The range starts at position 4 and is 5 long.
    EXPECT_EQ(selected, "bonus");
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(InteractiveCompile, OtherFaultsAreExplained) {
    const std::pair<const char*, ExprError> cases[] = {{"goes@\"Nowhere\"", ExprError::NoSuchIcon},
                                                       {"Frobnicate(1)", ExprError::UndefinedFunction},
                                                       {"\"open", ExprError::MissingQuote}};
    for (const auto& [source, error] : cases) {
        EXPECT_EQ(compile(source), error);
        EXPECT_EQ(alerts.take(), std::vector{Alert::BadExpression});
    }
    EXPECT_TRUE(offered.empty());
}

}  // namespace
}  // namespace loom
