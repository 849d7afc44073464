/*
 * Checks that the lists of who refers to an icon or a variable follow edits of icon properties,
 * and that a visitor can rewrite references where they are stored. PairLanguage stands in as the
 * code host while a fixture lives, so expressions can be written as plain byte pairs. edit()
 * changes a property and brings the lists up to date; renumber() passes every reference of an icon
 * through a table of new numbers.
 */
#include <gtest/gtest.h>

#include "core/containers/tag_list.h"
#include "platform/base/scope.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_properties.h"
#include "storage/references/back_references.h"
#include "storage/slots/header_record.h"
#include "support/test_course.h"

namespace loom {
namespace {

/// Its code is a row of variables, each a byte for the number and one for the qualifying icon.
class PairLanguage : public IconCodeHost {
public:
    // Each pair is handed to the visitor and then written back in place, which is how a changed
    // number reaches the code. When the visitor returns false, the walk ends before that pair is
    // written. The code must have an even length, since both bytes are read without a check.
    bool forEachUse(ByteSpan code, const std::function<bool(ExpressionUse&)>& visit) override {
        for (size_t at = 0; at < code.size(); at += 2) {
            ExpressionUse use{false, code[at], code[at + 1]};
            if (!visit(use)) return false;
            writeAt(code, at).u8(use.number).u8(use.qualifier);
        }
        return true;
    }
    std::string sourceText(IconId, ByteView) override { return {}; }
    Result<Bytes, TitleError> compileCondition(IconId, std::string_view) override {
        return TitleError::Failed;
    }
    Error copyIconVariables(IconId, IconId) override { return Error::None; }
};

class References : public testing::Test, protected TestCourse {
protected:
    static void edit(IconId icon, PropertyTag tag, ByteView data) {
        // The former references have to be collected before the property is overwritten;
        // bkrefUpdate needs them to see what has gone.
        const ReferenceList former = iconCollectReferences(icon).value();
        ASSERT_EQ(iconPropSet(icon, tag, data), Error::None);
        ASSERT_TRUE(bkrefUpdate(icon, former));
    }

    static bool renumber(IconId icon, const std::map<uint16_t, uint16_t>& numbers) {
        // The flag is set by hand because the caller stores its properties with iconPropSet alone,
        // without edit().
        iconSetInfo(icon, sel::kMayHoldReferences, true);
        return iconForEachReference(icon, [&](ReferenceEntry& entry) {
            const auto found = numbers.find(entry.reference.id.number());
            // Numbers missing from the table stay as they are, and returning true carries the
            // visit on to the next reference.
            if (found != numbers.end()) entry.reference.setIconNumber(found->second);
            return true;
        });
    }

    PairLanguage language_;
    // Declared after language_ and so destroyed before it, which keeps the installed pointer from
    // outliving its object.
    ScopedValue<IconCodeHost*> installed_{iconHosts().code, &language_};
};

TEST_F(References, BothKindsOfReferenceToAnIconShareItsList) {
    const IconId target = add(IconType::Display);
    const IconId erase = add(IconType::Erase);
    const IconReference toTarget = IconReference::toIcon(target);
    edit(erase, PropertyTag::EraseList, Bytes{7, 0, 1, 0});
    // The target is the first icon and has number 7, so this pair is variable 12 qualified by the
    // target.
    edit(erase, PropertyTag::Calculation, Bytes{12, 7});
    // One icon refers to the target in two ways, and each way counts.
    EXPECT_EQ(bkrefCountReferrers(toTarget), 2);
    EXPECT_TRUE(iconGetInfo(target, sel::kNamedInExpression));
    EXPECT_TRUE(iconPropHas(target, PropertyTag::VariableBackReferences));

    edit(erase, PropertyTag::Calculation, {});
    EXPECT_EQ(bkrefReferrers(toTarget), std::vector{erase});
    EXPECT_FALSE(iconGetInfo(target, sel::kNamedInExpression));
    EXPECT_FALSE(iconPropHas(target, PropertyTag::VariableBackReferences));
}

TEST_F(References, ListsOfVariablesFollowEditsAndCanBeRebuilt) {
    const IconId calc = add(IconType::Calc);
    const IconReference variable = IconReference::toVariable(kCourseFile, VariableId(12));
    // Variable 12 is used twice without a qualifier. Variable 13 is qualified once by icon 7,
    // which is calc itself, and once by 99, a number no icon has here.
    edit(calc, PropertyTag::Calculation, Bytes{12, 0, 12, 0, 13, 7, 13, 99});
    EXPECT_TRUE(iconGetInfo(calc, sel::kNamedInExpression));
    EXPECT_FALSE(iconPropHas(calc, PropertyTag::BackReferences));
    reopen();
    EXPECT_EQ(bkrefCountReferrers(variable), 2);

    ASSERT_TRUE(bkrefClearFile(kCourseFile));
    EXPECT_EQ(bkrefCountReferrers(variable), 0);
    // The lists were emptied while the code stayed, so rebuilding must find both uses again from
    // the code alone.
    ASSERT_TRUE(bkrefRebuildFile(kCourseFile));
    EXPECT_EQ(bkrefCountReferrers(variable), 2);
    ASSERT_TRUE(bkrefRemoveIcon(calc));
    // With its last user gone, the file keeps no record of variable references at all.
    EXPECT_FALSE(fileRecordOf(kCourseFile, HeaderWord::VariableBackReferences));
}

TEST_F(References, AVisitorRewritesEachPlaceOnce) {
    // Puts the same icon id in two places and leaves the rest constant, so the data before and
    // after differ only in the id.
    const auto dependencies = [](uint16_t icon) {
        const uint32_t id = IconId(kCourseFile, icon).bits();
        return ByteWriter()
            .zeros(12)
            .i16(1)
            .u32(12)
            .u32(id)
            .i16(16)
            .u32(id)
            .u32(0)
            .i16(3)
            .u32(20)
            .u32(0)
            .take();
    };
    const auto senders = [](std::initializer_list<uint16_t> icons) {
        TagList list;
        for (uint16_t icon : icons) {
            TagList sender;
            sender.setItem(1, ByteWriter().u32(IconId(kCourseFile, icon).bits()).view());
            // Even numbers go to item 1 and odd ones to item 2. Renumbering 20 to 22 thus stays in
            // item 1, and dropping 31 removes item 2.
            list.setItem(icon % 2 + 1, sender.bytes());
        }
        // The bytes are copied because the list ends with this function.
        return copyOf(list.bytes());
    };
    const IconId erase = attach(add(IconType::Interaction), AttachKind::Event, IconType::Erase);
    const struct {
        PropertyTag tag;
        Bytes before, after;
    } places[] = {
        {PropertyTag::EraseList, {20, 0, 1, 0, 31, 0, 2, 0, 22, 0, 3, 0}, {22, 0, 1, 0, 24, 0, 3, 0}},
        {PropertyTag::ActiveIf, {12, 20}, {12, 22}},
        {dependencyTagOf(PropertyTag::ActiveIf), dependencies(20), dependencies(22)},
        {PropertyTag::EventSpriteSenders, senders({31, 20}), senders({22})},
    };
    for (const auto& place : places) ASSERT_EQ(iconPropSet(erase, place.tag, place.before), Error::None);
    // The table forms a chain: 20 becomes 22 and 22 becomes 24. A place visited twice would turn
    // 20 into 24. Number 31 becomes 0, which takes its entry out of the lists.
    ASSERT_TRUE(renumber(erase, {{20, 22}, {22, 24}, {31, 0}}));
    for (const auto& place : places) EXPECT_EQ(iconPropGet(erase, place.tag), place.after) << raw(place.tag);
}

}  // namespace
}  // namespace loom
