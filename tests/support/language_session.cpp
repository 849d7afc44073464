/*
 * Runs expressions and statements through the language with a plain map in place of the engine's
 * variables. The constructor starts the language, installs the store and binds a few functions
 * before it adds the icon and its variables. Each test text is then compiled for that icon and
 * evaluated, and reads and writes of variables come back to the store. Errors are returned as
 * text.
 */
#include "support/language_session.h"

#include "core/text/strings.h"
#include "lang/functions/binding.h"
#include "lang/language.h"
#include "lang/variables/system_variable_access.h"
#include "lang/variables/user_variables.h"

namespace loom {
namespace {

std::string errorOf(ExprError error) { return "error " + std::to_string(raw(error)); }

void bindSimpleBodies() {
    sysfnBind(SysFn::Point, [](int x, int y) { return Point{x, y}; });
    sysfnBind(SysFn::Rect, [](int left, int top, int right, int bottom) {
        return Rect{left, top, right, bottom};
    });
    sysfnBind(SysFn::ListCount, valueListCount);
    // Text that does not compile gives an empty value and sets no status; an error while running
    // is passed on as the status. Assignments inside the text are refused.
    sysfnBind(SysFn::Eval, [](std::string_view text) {
        const Result<CompiledCode, CompileError> code = exprCompile(sysfnCurrentIcon(), text);
        if (!code) return Value();
        const Evaluation result = exprEvaluate(sysfnCurrentIcon(), *code, Assignments::Refused);
        if (failed(result.error)) exprSetStatus(result.error);
        return result.value;
    });
}

}  // namespace

Value& PlainVariableStore::place(IconId context, VariableId id, IconId qualifier) {
    // Without a qualifier the variable belongs to the holder of the context's file, where the
    // session creates its variables.
    const IconId owner = qualifier ? qualifier : fileHolder(context.file());
    // The first access stores the initial value; the check keeps later accesses from overwriting
    // what was set since.
    if (!values_.contains({owner, id})) values_[{owner, id}] = varInitialValue(owner, id).value_or(Value());
    return values_[{owner, id}];
}

Value PlainVariableStore::exVarGet(IconId context, VariableId id, IconId qualifier) {
    if (varKind(id) == VariableKind::System) return sysvarGet(context, id, qualifier);
    const Value& value = place(context, id, qualifier);
    // A cleared variable reads as 0, though the stored value stays cleared.
    return value.isCleared() ? Value(0) : value;
}

void PlainVariableStore::exVarSet(IconId context, VariableId id, IconId qualifier, const Value& value) {
    if (varKind(id) == VariableKind::System) return sysvarSet(context, id, qualifier, value);
    place(context, id, qualifier) = value;
}

Value* PlainVariableStore::exVarStorage(IconId context, VariableId id, IconId qualifier) {
    // Entries of a std::map do not move when others are added, so the pointer holds until the
    // store is cleared.
    return &place(context, id, qualifier);
}

LanguageSession::LanguageSession() {
    symdictStartup();
    languageInit();
    setVariableStore(&store);
    bindSimpleBodies();

    icon = addIcon("Script");
    for (const char* name : {"a", "b", "c", "i", "s", "x", "L"}) {
        if (!varCreate(fileHolder(kCourseFile), name)) throw std::runtime_error("no variable");
    }
}

LanguageSession::~LanguageSession() {
    // The values go while the language is still running, and the store is unhooked because it dies
    // with this object.
    store.clear();
    setVariableStore(nullptr);
    languageTerm();
}

std::string LanguageSession::eval(std::string_view expression) {
    const Result<CompiledCode, CompileError> code = exprCompile(icon, expression);
    if (!code) return errorOf(code.error().code);
    const Evaluation result = exprEvaluate(icon, *code, Assignments::Allowed);
    return failed(result.error) ? errorOf(result.error) : valueToText(result.value);
}

std::string LanguageSession::run(std::string_view statements, CodePaths paths) {
    const Result<CompiledCode, CompileError> code =
        exprCompileCalculation(icon, strReplaceChar(statements, '\n', '\r'));
    if (!code) return errorOf(code.error().code);
    // Plain loads the compiled bytes again with the wanted paths; otherwise the code runs as it
    // was compiled.
    const Result<CompiledCode> loaded =
        paths == CodePaths::Plain ? CompiledCode::load(code->bytes(), paths) : *code;
    if (!loaded) return errorOf(ExprError::Internal);
    const Evaluation result = exprEvaluate(icon, *loaded, Assignments::Allowed);
    // Statements have no value of their own, so a test leaves its result in x.
    return failed(result.error) ? errorOf(result.error) : eval("x");
}

}  // namespace loom
