#pragma once

// The variables that an author defines, as a file stores them: name, initial value and description.
//
// A holder is the icon that defines a variable, or `fileHolder(file)`. Names and numbers belong to the
// file: all holders share them, and a deleted variable's name keeps its number. A variable exists for a
// holder that has a value for it. Names are compared without regard to case.

#include <optional>
#include <string>
#include <vector>

#include "lang/compiler/compiler.h"
#include "lang/values/value.h"
#include "lang/variables/variable_kind.h"

namespace loom {

struct NamedVariable {
    VariableId id;
    std::string name;
};

// Names.

/// The number that has this name, whether or not its variable exists; else `None`.
VariableId varFindByName(FileIndex file, std::string_view name);
/// The number for a variable of this name: its old one or a free one. `None` when all are taken.
VariableId varFindOrNext(FileIndex file, std::string_view name);
/// Empty when the number has no name.
std::string varGetNameText(FileIndex file, VariableId id);
Error varSetName(FileIndex file, VariableId id, std::string_view name);
/// All names of the file, in stored order.
std::vector<NamedVariable> varNames(FileIndex file);
VariableId varHighestNumber(FileIndex file);

/// An index in memory of the file's names, which speeds up finding them until it is dropped or another
/// file's is built. False when it could not be built.
bool varLoadNameIndex(FileIndex file);
void varDropNameIndex();

/// The name index record is kept for other readers of the file; lookups here do not need it.
Error varWriteNameIndex(FileIndex file);
void varDeleteNameIndex(FileIndex file);

// Finding variables.

bool varExists(IconId holder, VariableId id);
VariableId varFindUser(IconId holder, std::string_view name);
/// The holder's variable of that name, else the system variable, else `None`.
VariableId varLookup(IconId holder, std::string_view name);
/// The same by names alone, existing or not.
VariableId varLookupInFile(FileIndex file, std::string_view name);
/// The id of the same name in another file, or `None`. Only user variables' ids change.
VariableId exVarMapToFile(FileIndex file, VariableId id, FileIndex otherFile);
/// The variables that exist for the holder and have a name, in stored order.
std::vector<NamedVariable> varListOf(IconId holder);

/// The name of a system variable, or of a user variable that exists for the holder; else empty.
std::string varName(IconId holder, VariableId id);
/// A reference as the author writes it: name or name@"title". What is gone shows as "DeletedVariable" or
/// "DeletedIcon", unless `keepDeletedName` lets a deleted variable show the name that it had.
std::string varQualifiedName(FileIndex file, VariableId id, IconId qualifier, bool keepDeletedName = false);

// Initial values and descriptions.

/// The value that a user or system variable starts with: a new object each time, if it is one. Nothing
/// when the holder has no such variable, or what is stored makes no sense.
std::optional<Value> varInitialValue(IconId holder, VariableId id);
/// False when a long text among the file's initial values has lost its end.
bool varLongTextsAreWhole(FileIndex file);
/// `kNoSuchVariable` unless `id` is a user variable's, and for a list whose text could not be read back,
/// such as one of 30,000 characters. When it fails the old value stays.
Error varSetInitialValue(IconId holder, VariableId id, const Value& value);
/// Deletes the value, with which the variable ceases to exist.
void varDeleteInitialValue(IconId holder, VariableId id);
/// `varSetInitialValue`, and also gives the variable that value in a running piece.
Error varSetValueAndInit(IconId holder, VariableId id, const Value& value);

/// Of a user or system variable; empty when there is none.
std::string varDescription(IconId holder, VariableId id);
/// An empty text deletes it.
Error varSetDescription(IconId holder, VariableId id, std::string_view description);

enum class InitialValueText : uint8_t {
    AnyExpression,
    ConstantOnly,    ///< `UndefinedVariable` and `UndefinedFunction` for any variable or function in it.
    ConstantObject,  ///< the same, but points and rectangles may be made
};

/// Evaluates the text of an initial value; it may not assign.
Result<Value, CompileError> varEvaluateInitial(IconId icon, std::string_view text, InitialValueText allowed,
                                               Separators separators = {});
/// The message for the author about a text that had to be constant.
std::string varInitialErrorText(const CompileError& error, std::string_view text);

// Making and removing variables. A running piece hears of it.

/// This code shares its number with another. It also means that the operation failed.
inline constexpr Error kNoSuchVariable = Error::LibraryNotFound;

/// Takes any name: callers check it first. When the variable exists, it gets the value and description.
Result<VariableId> varCreate(IconId holder, std::string_view name, const Value& initial = {},
                             std::string_view description = {});
void varDelete(IconId holder, VariableId id);
/// Deletes all variables that the icon defines.
Error varDeleteIconLocals(IconId icon);

/// Gives the variable another name, holder or both, and makes all that refer to it follow. Answers its
/// number, which changes with the name; `kNoSuchVariable` when another variable has that name.
Result<VariableId> varRename(IconId holder, VariableId id, IconId newHolder, std::string_view newName);

enum class ExistingVariable : bool { Keep, Overwrite };

/// Copies a variable to another holder, under `name` when one is given, and answers its id there.
Result<VariableId> varDefine(IconId source, VariableId id, IconId target, ExistingVariable existing,
                             std::string_view name = {});
Error varCopyAll(IconId source, IconId target);

}  // namespace loom
