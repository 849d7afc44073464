/*
 * Checks how the variables of a course file are kept: their names, initial values and
 * descriptions, and what rename, delete, copy and reopening do to them. A name has one number for
 * the whole file, while value and description belong to a holder, either the file's `kPiece` or an
 * icon. Tests change state through the `var` functions and read it back through them, through the
 * stored items or, for calculations, through the text made from the tokens.
 */
#include "lang/variables/user_variables.h"

#include "core/containers/hash_table.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "lang/language_test.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "lang/values/value_record.h"
#include "lang/variables/variable_items.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_info.h"
#include "storage/references/back_references.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

class UserVariables : public LanguageTest {
protected:
    static std::string initialText(IconId holder, VariableId id) {
        // A value that can't be read shows as "none", so a failed read ends in a readable
        // mismatch. A stored text "none" would look the same, so no test should store one.
        return valueToText(varInitialValue(holder, id).value_or("none"));
    }

    // The capital is deliberate to the checks: the tests create and look up "x" and expect this
    // same number, as lookup ignores case. The variable is already there in a fresh course.
    const VariableId x = varLookup(kPiece, "X");
};

TEST_F(UserVariables, InitialValuesComeBackAsTheyWere) {
    const Value elements[] = {-1.5, "a\"\r\\", symIntern("s"), valueNewPoint({1, -2}),
                              valueNewPropertyList()};
    // The texts have 0, 7 and 8 characters, and one list element holds a quote, a return and a
    // backslash. 0 and 0.0 read alike as text, which is why the type is compared as well.
    const Value values[] = {0,
                            -7,
                            0.0,
                            2.5,
                            "",
                            "7 chars",
                            "eight ch",
                            symIntern("longSymbolName"),
                            valueNewRect({1, 2, 3, 4}),
                            valueNewList(elements),
                            {}};
    for (const IconId holder : {kPiece, icon}) {
        ASSERT_TRUE(varCreate(holder, "x"));
        // Counted after the creation and before the first value, so that only records taken for
        // values can change it.
        const size_t records = rmRecordCount(kCourseFile);
        for (const Value& value : values) {
            ASSERT_EQ(varSetInitialValue(holder, x, value), Error::None);
            EXPECT_EQ(varInitialValue(holder, x)->type(), value.type());
            EXPECT_EQ(varInitialValue(holder, x)->isCleared(), value.isCleared());
            EXPECT_EQ(initialText(holder, x), valueToText(value));
        }
        // The last value is the empty one, so each record taken by an earlier long text or list
        // must have been given back when its value was replaced. One left behind would raise the
        // count.
        EXPECT_EQ(rmRecordCount(kCourseFile), records);
        EXPECT_EQ(VariableItems::values(holder).get(x).size(), 2u);
    }
}

TEST_F(UserVariables, AValueThatCannotBeStoredLeavesTheOldOne) {
    ASSERT_EQ(varSetInitialValue(kPiece, x, "a long old text"), Error::None);
    // A list of 20000 elements is more than an initial value can take. Setting it and creating
    // with it must both fail before anything old is lost.
    const Value huge = valueNewComplex(ValueType::LinearList, 20000, 1);
    EXPECT_EQ(varSetInitialValue(kPiece, x, huge), kNoSuchVariable);
    EXPECT_FALSE(varCreate(kPiece, "x", huge));
    EXPECT_EQ(initialText(kPiece, x), "a long old text");
    EXPECT_FALSE(varCreate(kPiece, "fresh", huge));
    // The failed creation must not leave its name behind either.
    EXPECT_EQ(varLookup(kPiece, "fresh"), VariableId::None);
}

TEST_F(UserVariables, StoredValuesAreNotTrusted) {
    const ValueRecord unsound[] = {{.type = ValueType::LinearList, .number = 1},
                                   {.storage = TextStorage(4), .textSize = 20}};
    for (const ValueRecord& record : unsound) {
        // The record goes straight into the items, past `varSetInitialValue`, so reading alone has
        // to find that it doesn't hold together.
        ASSERT_EQ(VariableItems::values(kPiece).put(x, writeValueRecord(record)), Error::None);
        EXPECT_FALSE(varInitialValue(kPiece, x));
    }
    const ValueRecord code{.type = kStoredObjectText, .textSize = 8, .inlineText = "Eval(1)"};
    ASSERT_EQ(VariableItems::values(kPiece).put(x, writeValueRecord(code)), Error::None);
    // This read succeeds, as a failure would show "none". The empty text shows that "Eval(1)" is
    // neither run, which would give 1, nor handed out as text.
    EXPECT_EQ(initialText(kPiece, x), "");
}

TEST_F(UserVariables, InitialValueTexts) {
    const auto constant = [&](std::string_view text) {
        return varEvaluateInitial(icon, text, InitialValueText::ConstantOnly);
    };
    // Constant text may still calculate: operators and lists work, but the name of a variable or a
    // function counts as undefined.
    EXPECT_EQ(valueToText(*constant("[1 + 1]")), "[2]");
    EXPECT_EQ(constant("a").error().code, ExprError::UndefinedVariable);
    EXPECT_EQ(constant("ABS(1)").error().code, ExprError::UndefinedFunction);
    // An assignment is refused even where any expression is allowed.
    EXPECT_EQ(varEvaluateInitial(icon, "a := 1", InitialValueText::AnyExpression).error().code,
              ExprError::ImproperAssignment);
}

TEST_F(UserVariables, NumbersStayWithTheirNames) {
    ASSERT_EQ(varSetDescription(kPiece, x, "the result"), Error::None);
    varDelete(kPiece, x);
    EXPECT_EQ(varLookup(kPiece, "x"), VariableId::None);
    EXPECT_EQ(varListOf(kPiece).size(), 6u);
    // The name keeps its number after the delete, so creating it again, in either case, gives `x`
    // back. The description does not return with it.
    EXPECT_EQ(varCreate(kPiece, "X").valueOr({}), x);
    EXPECT_EQ(varDescription(kPiece, x), "");

    // With the highest number named, a new name finds no number. Once number 17 is called "%", it
    // counts as free and the next creation takes it.
    ASSERT_EQ(varSetName(kCourseFile, kLastUserVariable, "last"), Error::None);
    EXPECT_FALSE(varCreate(kPiece, "one more"));
    ASSERT_EQ(varSetName(kCourseFile, VariableId(17), "%"), Error::None);
    EXPECT_EQ(varCreate(kPiece, "one more").valueOr({}), VariableId(17));
}

TEST_F(UserVariables, ANameIsFoundAsItIsNowAfterEachChangeOfTheNames) {
    // These lookups come before the rename on purpose: an answer remembered from them, found for x
    // or absent for y, would be wrong afterwards.
    EXPECT_EQ(varLookup(kPiece, "x"), x);
    EXPECT_EQ(varLookup(kPiece, "y"), VariableId::None);
    ASSERT_EQ(varSetName(kCourseFile, x, "y"), Error::None);
    EXPECT_EQ(varLookup(kPiece, "x"), VariableId::None);
    EXPECT_EQ(varLookup(kPiece, "Y"), x);
    EXPECT_EQ(varLookup(kPiece, "y"), x);
}

TEST_F(UserVariables, RenamingMakesCalculationsFollow) {
    ASSERT_TRUE(varCreate(kPiece, "x", "a long initial text", "the result"));
    ASSERT_EQ(iconPropSet(icon, PropertyTag::Calculation, compiled("x := x + a").bytes()), Error::None);
    // The calculation was set directly as a property, so the icon is marked and its references
    // entered here. The rename and the counts below depend on that.
    iconSetInfo(icon, sel::kMayHoldReferences, true);
    ASSERT_TRUE(bkrefAddIcon(icon));

    // "A" already belongs to another variable, so the rename fails. "X" differs from the present
    // name only in case and keeps the number.
    EXPECT_EQ(varRename(kPiece, x, kPiece, "A").error(), kNoSuchVariable);
    EXPECT_EQ(varRename(kPiece, x, kPiece, "X").valueOr({}), x);
    const VariableId total = varRename(kPiece, x, kPiece, "total").valueOr({});
    EXPECT_EQ(exprTokensToText(icon, *iconPropCode(icon, PropertyTag::Calculation)), "total := total + a");
    EXPECT_EQ(initialText(kPiece, total), "a long initial text");
    EXPECT_EQ(varDescription(kPiece, total), "the result");
    // A new name means a new number, so the tokens of the calculation had to change too: 2
    // references now count for the new number and none for the old.
    EXPECT_EQ(bkrefCountReferrers(IconReference::toVariable(kCourseFile, total)), 2);
    EXPECT_EQ(bkrefCountReferrers(IconReference::toVariable(kCourseFile, x)), 0);
    EXPECT_FALSE(varExists(kPiece, x));
}

TEST_F(UserVariables, RenamingReachesTheIconThatDefinesIt) {
    const VariableId local = *varCreate(icon, "local");
    // The reference names the defining icon after the @. Only the part before it may change.
    ASSERT_EQ(iconPropSet(icon, PropertyTag::Calculation, compiled("local@\"Script\" := 1").bytes()),
              Error::None);
    iconSetInfo(icon, sel::kMayHoldReferences, true);
    ASSERT_TRUE(bkrefAddIcon(icon));
    ASSERT_TRUE(varRename(icon, local, icon, "own"));
    EXPECT_EQ(exprTokensToText(icon, *iconPropCode(icon, PropertyTag::Calculation)), "own@\"Script\" := 1");
}

TEST_F(UserVariables, ACopiedIconHasItsOwnValues) {
    const VariableId local = *varCreate(icon, "local", "a long initial text", "of the icon");
    const IconId copy = addIcon("Copy");
    ASSERT_EQ(iconPropListCopyTo(icon, copy), Error::None);
    // A long text lies in a record of its own, which the item only points to. Copying the
    // properties alone would leave both icons on one record, and the delete below would take the
    // copy's text with it.
    ASSERT_EQ(iconHosts().code->copyIconVariables(icon, copy), Error::None);
    EXPECT_EQ(varDescription(copy, local), "of the icon");
    varDelete(icon, local);
    EXPECT_EQ(initialText(copy, local), "a long initial text");
}

TEST_F(UserVariables, ASavedCourseKeepsThemAndTheirNameIndex) {
    ASSERT_TRUE(varCreate(kPiece, "x", "a long initial text", "the result"));
    ASSERT_TRUE(varCreate(icon, "x", valueNewPoint({1, 2})));
    course.reopen();
    EXPECT_EQ(initialText(kPiece, x), "a long initial text");
    EXPECT_EQ(varDescription(kPiece, x), "the result");
    EXPECT_EQ(initialText(icon, x), "point(1, 2)");

    const Result<HashTable> index =
        HashTable::fromBytes(rmCopyRecord(fileRecordOf(kCourseFile, HeaderWord::VariableIndex)).valueOr({}));
    ASSERT_TRUE(index);
    // The index is read from its record, not through `varLookup`, and the callback accepts only
    // the number of `x`.
    EXPECT_EQ(index->lookup("X", [&](uint16_t id) { return id == raw(x); }), raw(x));
}

TEST_F(UserVariables, ALongTextThatLostItsEndIsTold) {
    ASSERT_TRUE(varCreate(kPiece, "x", "a long initial text"));
    course.reopen();
    // An undamaged file reports nothing, which shows that the later report comes from the
    // shortened text.
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector<LostPart>{});
    const RecordId text(kCourseFile,
                        readValueRecord(VariableItems::values(kPiece).get(x)).textRecord.number());
    // The record now holds 6 characters where the value still counts on 19. The commit must come
    // before the close, so that the next opening reads the short record.
    ASSERT_EQ(rmPutRecord(text, RecordType::LongText, copyOf(asBytes("a long"))), Error::None);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    ASSERT_EQ(fileSlotClose(kCourseFile), Error::None);
    ASSERT_EQ(fileOpenWithSignature(kCourseFile, course.ref(), true, FileSignature::Course), Error::None);
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Variables});
    // What is left of the text stays readable after the loss is reported.
    EXPECT_EQ(initialText(kPiece, x), "a long");
}

}  // namespace
}  // namespace loom
