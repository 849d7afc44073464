#pragma once

// The outcome of compiling or running a calculation. Scripts see the numbers in `EvalStatus`.

#include <cstdint>
#include <string>
#include <string_view>

namespace loom {

enum class ExprError : int16_t {
    None = 0,

    /// Ends a run early and is no error: a jump, a restart, a break. `exprEvaluate` never reports it.
    StoppedEarly = -6,

    TooLong = 1,
    PartTooLong = 2,
    MissingQuote = 3,
    UnknownOperator = 4,
    Syntax = 5,
    IncorrectOperator = 6,
    TestArgumentCount = 7,
    MissingCloseParen = 8,
    MissingOpenParen = 9,
    TooComplex = 10,
    OutOfMemory = 11,
    ImproperAssignment = 12,
    AssignmentExpected = 13,
    OperandMissing = 14,
    TooManyArguments = 15,
    VariableNameExpected = 16,
    CallOrAssignmentExpected = 17,
    Internal = 18,
    ExpressionExpected = 19,
    CallbackParameter = 20,
    UndefinedFunction = 21,
    UndefinedVariable = 22,
    NoSuchIcon = 23,
    VariableTakesNoIcon = 24,
    UserVariableTakesNoIcon = 25,
    AmbiguousTitle = 26,
    NameTooLong = 27,
    ReservedTitle = 28,
    NotEnoughArguments = 29,
    FunctionOnlyInCalculation = 30,
    ReservedWord = 31,
    IconReferenceInLibrary = 32,
    StatementExpected = 33,
    IfExpected = 34,
    ThenExpected = 35,
    EndExpected = 36,
    NewLineExpected = 37,
    WhileOrWithExpected = 38,
    RepeatExpected = 39,
    MalformedRepeatWith = 40,
    OutsideRepeat = 41,
    ArgumentListMissing = 42,
    InvalidSymbol = 43,
    InvalidList = 44,
    CloseBracketExpected = 45,
    InvalidSubscript = 46,
    NotCallableOnTarget = 47,
    TargetNotFound = 48,
    TargetInModalDialog = 49,
    TargetRunning = 50,
    TargetUsingToolbox = 51,
    BadParameter = 52,
    BadVariableName = 53,
    VariableExists = 54,
    OperationFailed = 55,
    VariableOnlyInCalculation = 56,
    TargetNotModal = 58,
    RecursionLimit = 59,
    NotAScriptIcon = 60,
    NoResultVariable = 61,
    NoArgsVariable = 62,
    TargetBusy = 63,
    UnknownCommand = 64,
    NotAvailable = 65,  ///< The program lacks the function, variable or feature that the code asks for.
};

constexpr bool failed(ExprError error) { return error != ExprError::None; }

/// The message for the author, naming `subject` where it names anything. Empty for `None`; a code that
/// the language does not know is reported as an internal error with its number.
std::string exprErrorText(ExprError error, std::string_view subject = {});

}  // namespace loom
