/*
 * Builds small icon trees in a course file, changes their links and header fields, and checks the
 * result mostly through outline(), which renders a tree as text. In that text parentheses hold the
 * children of an icon, and a bar separates its main, entry and exit lists. Several tests call
 * reopen() between the edits and the checks, so that the stored form has to carry the same tree.
 * Literal icon numbers rest on the rule that the first icon created in a new course gets number 7.
 */
#include "storage/icons/icon_tree.h"

#include <gtest/gtest.h>

#include "storage/icons/icon_header.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/slots/file_slot.h"
#include "support/test_course.h"

namespace loom {
namespace {

class IconTree : public testing::Test, protected TestCourse {
protected:
    // Joins the titles without a separator, so one-letter titles turn the order of a walk into a
    // word such as "Fpdirx".
    static std::string titles(const std::vector<IconId>& icons) {
        std::string text;
        for (IconId icon : icons) text += iconGetTitle(icon);
        return text;
    }
};

TEST_F(IconTree, NumbersAreReusedLowestFirstAndTheTablesGrow) {
    const IconId first = iconCreate(kCourseFile, IconType::Display);
    EXPECT_EQ(first.number(), 7);
    EXPECT_EQ(iconCreate(kCourseFile, IconType::Wait).number(), 8);
    iconFree(first);
    EXPECT_EQ(iconCreate(kCourseFile, IconType::Calc), first);
    // Number 8 still belongs to the Wait icon, so asking for it by number fails instead of
    // replacing that icon.
    EXPECT_FALSE(iconCreate(kCourseFile, IconType::Calc, {}, 8));

    EXPECT_TRUE(iconCreate(kCourseFile, IconType::Map, {}, 300));
    EXPECT_EQ(fileIconCapacity(kCourseFile), 512);
    // A capacity of 32767 covers the numbers 0 to 32766, so 32767 is refused while 32766 still
    // works.
    EXPECT_FALSE(iconCreate(kCourseFile, IconType::Map, {}, 32767));
    EXPECT_TRUE(iconCreate(kCourseFile, IconType::Map, "last", 32766));
    reopen();
    EXPECT_EQ(fileIconCapacity(kCourseFile), 32767);
    // The four are 7, 8, 300 and 32766; refused creations and the freed icon leave nothing in the
    // count.
    EXPECT_EQ(iconCount(kCourseFile), 4);
    EXPECT_EQ(iconGetTitle({kCourseFile, 32766}), "last");
}

TEST_F(IconTree, WalksVisitTheListsOfAFrameworkInOrder) {
    const IconId frame = add(IconType::Framework, "F");
    const IconId page = addTo(frame, IconType::Map, "p");
    addTo(page, IconType::Display, "d");
    const IconId entry = addTo(frame, IconType::Interaction, "i", ChildList::Entry);
    const IconId response = attach(entry, AttachKind::Button, IconType::Navigate, "r");
    const IconId exit = addTo(frame, IconType::Calc, "x", ChildList::Exit);
    const IconId after = add(IconType::Wait, "W");
    reopen();

    EXPECT_EQ(outline(), "F(p(d)|i(r)|x) W");
    EXPECT_EQ(titles(iconSubtree(frame)), "Fpdirx");
    // Children come before their parent, yet siblings keep their order: d before p, r before i,
    // then x and at last F.
    EXPECT_EQ(titles(iconSubtreeBottomUp(frame)), "dprixF");
    // The page p is missing here and follows F on the top flowline below, because the main
    // children of a framework count as attached to it. The response r is listed right after its
    // interaction.
    EXPECT_EQ(titles(iconsOnFlowline(frame)), "irx");
    EXPECT_EQ(titles(iconsOnFlowline(kTop)), "FpW");
    // The exit list is separate from the entry list, so its first icon has no previous sibling
    // although i is listed before it.
    EXPECT_FALSE(iconPrevSibling(exit));
    // Flow that leaves the page goes on behind the whole framework, at W.
    EXPECT_EQ(iconNextInFlow(page), after);
    EXPECT_EQ(iconFlowOwnerOf(page), kTop);
    EXPECT_EQ(iconFlowOwnerOf(response), frame);
    EXPECT_TRUE(iconIsAttached(page));
    EXPECT_FALSE(iconIsAttached(entry));
}

TEST_F(IconTree, GroupingAndUngroupingKeepTheOrder) {
    add(IconType::Wait, "a");
    const IconId b = add(IconType::Wait, "b");
    const IconId c = add(IconType::Wait, "c");
    add(IconType::Wait, "d");
    // The map starts unlinked; grouping puts it where the range b to c stood.
    const IconId map = iconCreate(kCourseFile, IconType::Map, "M");
    iconGroupRange(b, c, map);
    EXPECT_EQ(outline(), "a M(b c) d");
    iconUngroup(map);
    EXPECT_EQ(outline(), "a b c d");
    EXPECT_EQ(iconParent(c), kTop);
    // Ungrouping hands the children to the map's former parent and leaves the map itself unlinked.
    EXPECT_FALSE(iconParent(map));
}

TEST_F(IconTree, ListsAreChangedAtTheirEnds) {
    const IconId map = add(IconType::Map, "M");
    EXPECT_EQ(iconChildCount(map), 0);
    EXPECT_FALSE(iconNthChild(1, map));
    const IconId b = iconCreate(kCourseFile, IconType::Wait, "b");
    // Positions count from 1, and one beyond the end appends: 5 in an empty list makes b the first
    // child.
    iconLinkAt(b, map, ChildList::Main, 5);
    const IconId a = iconCreate(kCourseFile, IconType::Wait, "a");
    iconLinkAt(a, map, ChildList::Main, 1);
    const IconId c = iconCreate(kCourseFile, IconType::Wait, "c");
    iconLinkAt(c, map, ChildList::Main, 3);
    EXPECT_EQ(outline(map), "a b c");
    EXPECT_FALSE(iconPrevSibling(a));
    EXPECT_EQ(iconLastChild(map), c);
    EXPECT_EQ(iconPosition(c), 3);

    iconUnlink(a);
    iconUnlink(c);
    EXPECT_EQ(outline(map), "b");
    EXPECT_FALSE(iconParent(a));
    EXPECT_FALSE(iconNextSibling(a));
    // Position 0 means that the icon is in no list.
    EXPECT_EQ(iconPosition(a), 0);
    iconUnlink(b);
    EXPECT_FALSE(iconFirstChild(map));
    iconUngroup(map);
    EXPECT_EQ(outline(), "");
}

TEST_F(IconTree, AnIconIsNeverLinkedIntoItsOwnBranch) {
    const IconId outer = add(IconType::Map, "M");
    const IconId inner = addTo(outer, IconType::Map, "i");
    const IconId leaf = addTo(inner, IconType::Wait, "w");
    // The branch is taken out first, so each place in the loop lies inside the branch being
    // linked: the icon itself, its child and its grandchild. All four ways of linking must leave
    // it unlinked and its inner links whole.
    iconUnlink(outer);
    for (IconId place : {outer, inner, leaf}) {
        iconLinkFirst(outer, place);
        iconLinkAfter(outer, place);
        iconLinkAt(outer, place, ChildList::Main, 2);
        iconLinkLast(outer, place);
    }
    EXPECT_FALSE(iconParent(outer));
    EXPECT_FALSE(iconNextSibling(outer));
    EXPECT_EQ(outline(outer), "i(w)");
    iconLinkLast(outer, kTop);
    EXPECT_EQ(outline(), "M(i(w))");
}

TEST_F(IconTree, TheDeepestNestingIsWalkedSavedAndOpened) {
    IconId parent = kTop;
    // A walk that called itself for each level would need 20000 nested calls here.
    for (int depth = 0; depth < 20000; ++depth) parent = addTo(parent, IconType::Map);
    const IconId deepest = parent;
    // iconSubtree counts the starting icon too, hence one more than the 20000 that iconDescendants
    // gives below.
    EXPECT_EQ(iconSubtree(kTop).size(), 20001u);
    EXPECT_EQ(iconSubtreeBottomUp(kTop).front(), deepest);
    EXPECT_TRUE(iconIsWithin(deepest, kTop));
    reopen();
    EXPECT_EQ(iconDescendants(kTop).size(), 20000u);
    EXPECT_EQ(iconDescendants(kTop).back(), deepest);
}

TEST_F(IconTree, LoopsInAFileAreCutWhenItIsOpened) {
    const IconId map = add(IconType::Map, "M");
    const IconId inner = addTo(map, IconType::Map, "i");
    IconHeader looped = iconHeader(inner);
    // The header is written directly, past the linking functions. The child now names its own
    // parent as its first child, and itself as both its next sibling and its parent.
    looped.firstChild = map.number();
    looped.nextSibling = looped.parent = inner.number();
    iconWriteHeader(inner, looped);
    reopen();
    EXPECT_EQ(outline(), "M(i)");
    EXPECT_EQ(iconParent(inner), map);
}

TEST_F(IconTree, WhatWalksReadFollowsEveryChangeOfAHeader) {
    const IconId map = add(IconType::Map, "M");
    const IconId display = addTo(map, IconType::Display, "d");
    const IconId calc = addTo(map, IconType::Calc, "c");
    const IconId frame = add(IconType::Framework, "F");
    const IconId entry = addTo(frame, IconType::Wait, "e", ChildList::Entry);
    // Compares the fields that walks read with fields derived afresh from the header, for every
    // icon in the file; the text names the step that broke them.
    const auto expectTheSame = [&](const char* after) {
        for (const IconId icon : iconsOfFile(kCourseFile)) {
            EXPECT_EQ(iconTreeFields(icon), IconTreeFields::of(iconHeader(icon), icon.number()))
                << "icon " << icon.number() << " after " << after;
        }
    };
    expectTheSame("linking");

    iconSetLinkIndex(display, 3);
    // The two bytes differ, so a mix-up of their order would show.
    iconSetLinkIndex(calc, 0x0102);
    EXPECT_EQ(iconLinkIndex(display), 3);
    EXPECT_EQ(iconLinkIndex(calc), 0x0102);
    EXPECT_TRUE(iconSetTitle(calc, "a longer title"));
    iconSetAttachKind(calc, AttachKind::Button);
    iconUnlink(entry);
    iconLinkFirst(entry, frame, ChildList::Exit);
    expectTheSame("settings and links");

    IconHeader changed = iconHeader(display);
    changed.nextSibling = 0;
    // The first byte of the extension is the low byte of the link index, so the index goes from 3
    // to 9.
    changed.typeExtension[0] = 9;
    EXPECT_TRUE(iconWriteHeader(display, changed));
    EXPECT_EQ(iconLinkIndex(display), 9);
    expectTheSame("a whole header");

    reopen();
    EXPECT_EQ(iconLinkIndex(display), 9);
    expectTheSame("reopening");
}

}  // namespace
}  // namespace loom
