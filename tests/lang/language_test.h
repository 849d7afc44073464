#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "core/text/strings.h"
#include "lang/code/program.h"
#include "lang/compiler/compiler.h"
#include "lang/variables/variable_kind.h"
#include "storage/records/file_indexes.h"
#include "support/language_session.h"

namespace loom {

struct ScriptCase {
    std::string source;
    std::string result;
};

class LanguageTest : public testing::Test, public LanguageSession {
protected:
    static constexpr IconId kPiece = fileHolder(kCourseFile);

    void expectValues(std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& one : cases)
            EXPECT_EQ(eval(one.source), one.result) << one.source.substr(0, 200);
    }

    /// Each script starts from fresh variables; its result is x.
    void expectRuns(std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& one : cases) {
            store.clear();
            EXPECT_EQ(run(one.source), one.result) << one.source.substr(0, 200);
        }
    }

    /// As `expectRuns`, each script run twice: with the quick ways through its steps and loops, and with
    /// each step by itself in full.
    void expectRunsBothWays(std::initializer_list<ScriptCase> cases) {
        for (const ScriptCase& one : cases) {
            for (const CodePaths paths : {CodePaths::Quick, CodePaths::Plain}) {
                store.clear();
                EXPECT_EQ(run(one.source, paths), one.result)
                    << (paths == CodePaths::Plain ? "in full: " : "quickly: ") << one.source.substr(0, 200);
            }
        }
    }

    CompiledCode compiled(std::string_view statements) {
        const Result<CompiledCode, CompileError> code = exprCompileCalculation(icon, statements);
        if (!code) throw std::runtime_error(exprErrorText(code.error(), statements));
        return *code;
    }

    /// Whether a counting loop of the statements runs its rounds as prepared when the code is loaded.
    bool prepared(std::string statements) { return !loopsOf(std::move(statements)).empty(); }

    /// Whether the first prepared loop has its rounds on integers (and reals that stay reals).
    bool preparedOnIntegers(std::string statements) {
        const std::vector<CountingLoop> loops = loopsOf(std::move(statements));
        return !loops.empty() && !loops.front().integers.statements.empty();
    }

    std::vector<CountingLoop> loopsOf(std::string statements) {
        std::ranges::replace(statements, '\n', '\r');
        return compiled(statements).program().loops;
    }
};

inline std::string repeated(std::string_view text, int times) {
    std::string all;
    while (times-- > 0) all += text;
    return all;
}

}  // namespace loom
