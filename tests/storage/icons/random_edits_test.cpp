// Random edits of a course, checked against a plain model of it across saves and reopenings.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "storage/icons/data_records.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/record_cache.h"
#include "support/test_course.h"

namespace loom {
namespace {

// What the course should hold for one icon. The default type is Map, which lets the default entry
// for kTop serve as a parent.
struct PlainIcon {
    IconType type = IconType::Map;
    std::string title;
    IconColor color{};
    std::map<PropertyTag, Bytes> properties;
    Bytes samples;
    IconId parent;
    std::vector<IconId> children;
};

// Each edit is made twice, once in the course through the icon functions and once in model_, and
// expectModel() compares the two. The parameter chooses whether this happens under a very small
// memory budget.
class RandomEdits : public testing::TestWithParam<bool>, protected TestCourse {
protected:
    // Gives 0 to limit - 1; the limit must not be 0.
    size_t below(size_t limit) { return random_() % limit; }

    Bytes randomBytes(size_t maxSize) {
        Bytes bytes(below(maxSize + 1));
        for (uint8_t& byte : bytes) byte = 'a' + below(26);
        return bytes;
    }

    // The model is never empty, because editOnce() only ever creates under kTop and never moves or
    // removes it.
    IconId anyIcon() { return std::next(model_.begin(), below(model_.size()))->first; }

    IconId anyMap() {
        const IconId icon = anyIcon();
        // Only maps receive children, so the parent of any other icon is a map.
        return model_[icon].type == IconType::Map ? icon : model_[icon].parent;
    }

    void place(IconId icon, IconId parent) {
        std::vector<IconId>& siblings = model_[parent].children;
        const size_t position = below(siblings.size() + 1);
        // iconLinkAt counts from 1 and the vector from 0. With two siblings, a position of 2 links
        // at 3, which is the end.
        iconLinkAt(icon, parent, ChildList::Main, position + 1);
        siblings.insert(siblings.begin() + position, icon);
        model_[icon].parent = parent;
    }

    void takeOut(IconId icon) {
        iconUnlink(icon);
        // The model still names the old parent afterwards, so the caller has to place or erase the
        // icon next.
        std::erase(model_[model_[icon].parent].children, icon);
    }

    IconId create(IconType type) {
        // The parent is picked before the new icon enters the model, so it can't be the icon
        // itself.
        const IconId parent = anyMap();
        const std::string title(asText(randomBytes(20)));
        const IconId icon = iconCreate(kCourseFile, type, title);
        // emplace fails when the model still has this number, that is, when a number in use was
        // handed out again.
        EXPECT_TRUE(model_.emplace(icon, PlainIcon{type, title}).second);
        place(icon, parent);
        return icon;
    }

    void move(IconId icon) {
        const IconId parent = anyMap();
        // anyMap() may pick the icon itself or a map inside it, and a branch can't be linked into
        // itself.
        if (iconIsWithin(parent, icon)) return;
        takeOut(icon);
        place(icon, parent);
    }

    void remove(IconId icon) {
        if (!model_[icon].children.empty()) return;
        takeOut(icon);
        iconDelete(icon);
        model_.erase(icon);
    }

    // The copy takes over title, colour, properties and samples but keeps its own place in the
    // tree and gets no children. Its parent is therefore saved before the whole entry is
    // overwritten.
    void duplicate(IconId icon) {
        const IconId copy = create(model_[icon].type);
        ASSERT_EQ(iconCopyTo(icon, copy, IconCopy::Everything), Error::None);
        const IconId parent = model_[copy].parent;
        model_[copy] = model_[icon];
        model_[copy].parent = parent;
        model_[copy].children.clear();
    }

    void setProperty(IconId icon) {
        const PropertyTag tag = PropertyTag::MediaFile + below(4);
        // Empty data is chosen on purpose in one of four cases; the model keeps it as an empty
        // value, which iconPropGet must then return.
        const Bytes data = below(4) == 0 ? Bytes() : randomBytes(200);
        ASSERT_EQ(iconPropSet(icon, tag, data), Error::None);
        model_[icon].properties[tag] = data;
    }

    void setSamples(IconId icon) {
        if (model_[icon].type != IconType::Sound) return;
        model_[icon].samples = randomBytes(3000);
        ASSERT_EQ(iconRecordListCreate(icon, RecordType::SoundData, model_[icon].samples, 1000), Error::None);
    }

    void editOnce() {
        const IconId icon = anyIcon();
        const IconType types[] = {IconType::Map, IconType::Sound, IconType::Interaction, IconType::Wait};
        // The top can't be moved, removed or changed, so it always leads to a creation. For other
        // icons 0, 9 and 10 fall to the default, which makes 3 of 11 edits creations.
        switch (icon == kTop ? 0 : below(11)) {
        case 1: return move(icon);
        case 2: return remove(icon);
        case 3: return duplicate(icon);
        case 4: return setProperty(icon);
        case 5: return setSamples(icon);
        case 6: ASSERT_TRUE(iconSetTitle(icon, model_[icon].title = asText(randomBytes(60)))); return;
        case 7: return iconSetInfo(icon, sel::kIconColor, model_[icon].color = IconColor(below(16)));
        case 8: return iconSetAttachKind(icon, AttachKind(below(13)));
        default: create(types[below(std::size(types))]);
        }
    }

    void expectModel() {
        // The model has an entry for kTop, which iconCount leaves out.
        ASSERT_EQ(size_t(iconCount(kCourseFile)), model_.size() - 1);
        for (const auto& [icon, plain] : model_) {
            SCOPED_TRACE(icon.number());
            ASSERT_EQ(iconType(icon), plain.type);
            ASSERT_EQ(iconGetTitle(icon), plain.title);
            // Titles can repeat, as after duplicate(), so only whether some icon is found is
            // checked, not which one. An empty title must find none.
            ASSERT_EQ(bool(iconFindByTitle(kCourseFile, plain.title)), !plain.title.empty());
            ASSERT_EQ(iconGetInfo(icon, sel::kIconColor), plain.color);
            ASSERT_EQ(iconParent(icon), plain.parent);
            ASSERT_EQ(iconChildren(icon).toVector(), plain.children);
            for (const auto& [tag, data] : plain.properties) ASSERT_EQ(iconPropGet(icon, tag), data);
            ASSERT_EQ(chunkListJoin(iconRecordListGet(icon).value_or(ChunkList{})).valueOr({}),
                      plain.samples);
        }
    }

    // The fixed seed repeats the same edits in every run, so a failure can be reproduced.
    std::mt19937 random_{2024};
    std::map<IconId, PlainIcon> model_{{kTop, {}}};
};

TEST_P(RandomEdits, SurviveSavingAndReopening) {
    // The call takes a change, not a total: with a budget of 5000 it passes -3000.
    if (GetParam()) memAdjustBudget(2000 - memBudget());
    save();
    auto saved = model_;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // An ASSERT in a helper only leaves that helper; this macro also stops the test.
        for (int edit = 0; edit < 200; ++edit) ASSERT_NO_FATAL_FAILURE(editOnce());
        ASSERT_NO_FATAL_FAILURE(expectModel());

        // Every fourth round is thrown away, which must leave the save before it whole.
        if (round % 4 != 3) {
            // Rounds use the compaction values 0, 1 and 2 in turn.
            ASSERT_EQ(fileSlotSave(kCourseFile, Compaction(round % 4)), Error::None);
            saved = model_;
        }
        // After rounds 0, 4 and 8 editing goes on in the file that was just saved, without
        // reopening it.
        if (round % 4 == 0) continue;
        ASSERT_EQ(fileSlotClose(kCourseFile), Error::None);
        ASSERT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::None);
        // For a round that was thrown away this takes the model back to the last save; after the
        // others it changes nothing.
        model_ = saved;
        ASSERT_NO_FATAL_FAILURE(expectModel());
    }
    // Confirms that the run had enough icons to make the table grow.
    EXPECT_GT(fileIconCapacity(kCourseFile), 256);
    if (GetParam()) {
        EXPECT_LT(rmPurgeableBytes(), 10'000u);
    }
    memInitBudget();
}

INSTANTIATE_TEST_SUITE_P(Memory, RandomEdits, testing::Bool(),
                         [](const auto& tiny) { return tiny.param ? "Tiny" : "Plenty"; });

}  // namespace
}  // namespace loom
