#pragma once

// Source text to compiled code. Lines end in CR or CR LF; a lone LF is white space.

#include <string>
#include <string_view>

#include "lang/code/compiled_code.h"
#include "lang/expr_error.h"

namespace loom {

enum class CompileMode : uint8_t {
    Expression,  ///< One expression, or nothing.
    Statements,
};

/// 0 stands for the regional setting.
struct Separators {
    char decimal = 0;
    char list = 0;
};

/// Those of text that the program writes and reads back itself.
inline constexpr Separators kPlainSeparators{'.', ','};

struct CompileOptions {
    CompileMode mode = CompileMode::Expression;
    Separators separators;
};

/// In bytes.
struct SourceRange {
    size_t position = 0;
    size_t length = 0;
};

/// True when it is an error.
struct CompileError {
    ExprError code = ExprError::None;
    SourceRange range;  ///< The offending text, for an editor to select.

    explicit operator bool() const { return failed(code); }
};

/// Compiles the text as code of `icon`, whose file supplies the names.
Result<CompiledCode, CompileError> exprCompile(IconId icon, std::string_view source,
                                               const CompileOptions& options = {});

/// Compiles statements as the script of a calculation icon.
Result<CompiledCode, CompileError> exprCompileCalculation(IconId icon, std::string_view source);

/// The error's message, naming the offending part of `source`.
std::string exprErrorText(const CompileError& error, std::string_view source);

/// While one exists, the compiler allows (or refuses) the functions and variables that belong in
/// calculations only. The engine holds one while a calculation runs, for the sake of `Eval`.
class [[nodiscard]] CalculationContext {
public:
    explicit CalculationContext(bool inCalculation = true);
    ~CalculationContext();
    CalculationContext(const CalculationContext&) = delete;
    CalculationContext& operator=(const CalculationContext&) = delete;

private:
    bool previous_;
};

}  // namespace loom
