/*
 * Writes typical and odd values to the properties of icons and checks that an accepted value reads
 * back, that a refused one changes nothing, and that a saved course opens with the same values.
 * Reading and writing go through the script functions, as in a piece. The fixture builds the icons
 * and notes the property names in a set; an accepted write takes its name out, and the names left
 * are tried again under other choices before they are compared with a short list. A second test
 * makes the changes while a piece is running.
 */
#include "core/text/string_table.h"
#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "platform/base/not_built.h"
#include "storage/icons/icon_walk.h"
#include "support/application_test.h"
#include "support/test_course.h"
#include "sysfuncs/properties/icon_property.h"

namespace loom {
namespace {

constexpr IconId kTop = TestCourse::kTop;

Value get(IconId icon, const IconPropEntry& property) {
    Value arguments[] = {Value(icon), symIntern(property.name)};
    return sysfnCall(kTop, SysFn::GetIconProperty, arguments);
}

bool set(IconId icon, const IconPropEntry& property, const Value& value) {
    Value arguments[] = {Value(icon), symIntern(property.name), value};
    return sysfnCall(kTop, SysFn::SetIconProperty, arguments).integer() != 0;
}

// Flags and numbers replace the choices with 0 and 1, while transitions are added to them. A
// property that fits none of these gives an empty list and is tried with odd values alone.
std::vector<Value> typicalValues(const IconPropEntry& property) {
    using enum IconPropKind;
    std::vector<Value> values;
    for (const CodedName& choice : strCodeListEntries(property.choices))
        values.push_back(symIntern(choice.name));
    if (property.kind == Flag || property.kind == Number) values = {0, 1};
    // The second text uses the variable n, which the fixture and the running piece below both
    // declare.
    if (property.kind == Expression || property.kind == TransitionExpression) values = {"12", "n + 1"};
    if (property.kind == Transition) {
        for (const NamedTransition& entry : transMenuEntries(property.menu))
            values.push_back(valueNewPropertyList(
                {{symIntern("category"), "[internal]"}, {symIntern("transition"), entry.name}}));
    }
    return values;
}

std::vector<Value> oddValues() {
    const Value display(iconChildren(kTop).toVector().front());
    const Value point = valueNewPoint({INT32_MIN, INT32_MAX});
    return {Value(),
            display,
            INT32_MIN,
            1e300,
            "1 +",
            "-99999999999",
            symIntern("odd"),
            valueNewList(),
            valueNewPropertyList(),
            point,
            valueNewList({&point, 1})};
}

/// These take some values that they do not give back: as another that is stored alike, or not at all.
bool mayReadOtherwise(std::string_view name) {
    return std::set<std::string_view>{"kxMovable",   "kxMatch",        "kxPerpetual",    "kxMaxTries",
                                      "kxAntialias", "kxAffectedArea", "kxShowCountdown"}
        .contains(name);
}

class EveryIconProperty : public ApplicationTest {
protected:
    /// Every type of icon, and every way in which one can hang from another.
    EveryIconProperty() {
        play("var n");
        std::map<IconType, IconId> icons;
        // Counts through the raw codes, so the types must follow one another without a gap.
        for (int type = raw(IconType::Display); type <= raw(IconType::KnowledgeObject); ++type)
            icons[IconType(type)] = TestCourse::add(IconType(type));
        for (int kind = raw(AttachKind::TextEntry); kind <= raw(AttachKind::Event); ++kind)
            TestCourse::attach(icons[IconType::Interaction], AttachKind(kind));
        TestCourse::attach(icons[IconType::Decision], AttachKind::DecisionPath);
        TestCourse::attach(icons[IconType::Sound], AttachKind::Conditional);
        TestCourse::attach(icons[IconType::Movie], AttachKind::TimeLimit);
        forEach([&](IconId, const IconPropEntry& property) { neverSet.insert(property.name); });
    }

    void tryValues(IconId icon, const IconPropEntry& property) {
        SCOPED_TRACE(std::string(property.name) + " of icon " + std::to_string(icon.number()));
        const Value original = get(icon, property);
        for (const Value& value : oddValues()) {
            // Read anew for each value, since an odd one that was accepted has changed the
            // property.
            const std::string before = valueToText(get(icon, property));
            if (set(icon, property, value)) {
                neverSet.erase(property.name);
            } else {
                EXPECT_EQ(valueToText(get(icon, property)), before) << valueToText(value);
            }
        }
        for (const Value& value : typicalValues(property)) {
            // A refusal is no failure here, as the property may not suit this icon; a name that
            // every icon refuses is still in neverSet at the end.
            if (!set(icon, property, value)) continue;
            neverSet.erase(property.name);
            // Only the comparison is skipped: the write has counted, and a refused odd value must
            // still leave these properties alone.
            if (mayReadOtherwise(property.name)) continue;
            EXPECT_EQ(valueToText(get(icon, property)), valueToText(value));
        }
        // The later rows are to meet responses of every type.
        if (property.name == "kxResponseType") set(icon, property, original);
    }

    /// Some properties exist only while another has a certain value.
    void tryTheRestUnderEachChoice(IconId icon, const IconPropEntry& chooser) {
        if (chooser.kind != IconPropKind::Choice && chooser.kind != IconPropKind::Transition) return;
        for (const Value& choice : typicalValues(chooser)) {
            if (!set(icon, chooser, choice)) continue;
            // Goes over a copy, because tryValues erases from neverSet and would pull the element
            // from under the loop.
            for (const std::string_view name : std::set(neverSet)) tryValues(icon, *iconPropFindByName(name));
        }
    }

    /// Of those that scripts see.
    static void forEach(const std::function<void(IconId, const IconPropEntry&)>& visit) {
        std::vector<IconId> icons = iconSubtree(kTop);
        // An empty id and a number that no icon here has: reading and writing must cope with both.
        icons.insert(icons.end(), {IconId(), IconId(kCourseFile, 9999)});
        for (const IconId icon : icons) {
            for (const IconPropEntry& property : iconPropTable()) {
                if (!property.name.empty()) visit(icon, property);
            }
        }
    }

    std::set<std::string_view> neverSet;
};

TEST_F(EveryIconProperty, ReadsBackWhatItTakesAndKeepsItWhenItRefuses) {
    std::set<std::string> missing;
    // The capture installs the listener and keeps the former one. The set is declared first and so
    // outlives the listener that writes to it.
    const ScopeExit restore([previous = setNotBuiltListener([&](std::string_view name) {
                                 missing.emplace(name);
                             })] { setNotBuiltListener(previous); });

    forEach([&](IconId icon, const IconPropEntry& property) { tryValues(icon, property); });
    // Needs the first pass, which has cut neverSet down to the names that no icon took as it was.
    forEach([&](IconId icon, const IconPropEntry& property) { tryTheRestUnderEachChoice(icon, property); });
    // An exact match: a property that becomes settable fails here, just as one that stops being
    // so.
    EXPECT_EQ(neverSet, (std::set<std::string_view>{"kxEraseList", "kxIconSize", "kxZorbType"}));
    EXPECT_EQ(missing, std::set<std::string>());

    const auto everything = [] {
        std::string values;
        forEach([&](IconId icon, const IconPropEntry& property) {
            if (property.name != "kxIconSize" && icon != kTop)
                values += valueToText(get(icon, property)) + '\n';
        });
        return values;
    };
    const std::string saved = everything();
    // The new course in between drops the old one, so the values read afterwards come from the
    // file.
    play("save " + folder.hostPath("all.c6p") + "\nnew\nopen " + folder.hostPath("all.c6p"));
    EXPECT_EQ(everything(), saved);
}

TEST_F(EveryIconProperty, MayChangeUnderARunningPiece) {
    play(R"(new
var n
build
  display Ball box=10,10,60,60 movable=anywhere
  motion Roll moves=Ball motion=end points=100,200,120,220 time=9 concurrency=perpetual
  interaction Ask
    map Push on=button area=10,300,90,324
    map Spot on=spot area=20,20,70,50 perpetual
    map Word on=text
    map Late on=time after=900 clock
.
restart)");
    forEach([&](IconId icon, const IconPropEntry& property) {
        for (const Value& value : typicalValues(property)) {
            // An accepted choice is put to use at once. As built, the click at 30,30 falls both in
            // the box of Ball, 10 to 60 each way, and in the area of Spot, 20 to 70 across and 20
            // to 50 down.
            if (property.kind == IconPropKind::Choice && set(icon, property, value))
                play("window Presentation Window\nclick 30 30\ntype a\nwait 20");
        }
    });
    EXPECT_EQ(valueOf("outline").substr(0, 15), "Ball, Roll, Ask");
}

}  // namespace
}  // namespace loom
