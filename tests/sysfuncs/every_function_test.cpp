// The whole of the function table, in a running piece: no call may crash, and few may be left undone.

#include <set>

#include "engine/kernel/kernel.h"
#include "engine/objects/runtime_object.h"
#include "engine/run/idle_loop.h"
#include "engine/run/run.h"
#include "lang/functions/binding.h"
#include "platform/base/not_built.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/message_box.h"
#include "storage/document/course.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "sysfuncs/properties/icon_property.h"

namespace loom {
namespace {

// Ask is where the piece comes to rest after a restart: missingFor expects it there, and
// pieceIsAsBuilt looks for it later.
constexpr char kPiece[] = R"(var trace
build
  display Pic box=10,10,60,60 text=Words
  calc Script script: trace := "called"
  decision Pick
    mark Path
  framework Book
    map Page
      interaction Ask box=100,100,150,150
        mark Push on=button area=10,300,90,324
        mark Spot on=spot area=20,20,70,50
        mark Word on=text
  motion Move
  erase Wipe
  navigate Go
  sound Tune
  movie Film
  video Disc
  wait Hold click
.
)";

/// Functions of plug-ins, of the tracking provider, of video players and for diagnosis.
bool mayLackABody(const SysFuncEntry& function) {
    using enum SysFn;
    // Named one by one rather than by category, so that another function of the same category
    // still has to have a body.
    static const std::set<SysFn> others = {
        NewObject,         DeleteObject,      CallObject,     CallParentObject, CallIcon,     CallSprite,
        GetSpriteProperty, SetSpriteProperty, SendEventReply, FlushEventQueue,  CMINewLesson, BackDoor};
    return function.category == SysFnCategory::Cmi || function.category == SysFnCategory::Video ||
           others.contains(function.id);
}

/// What the functions that do have a body may find missing.
const std::set<std::string> kAbsentFeatures = {"OLE objects"};

using ArgumentList = std::vector<Value>;

// Integers, and other types without a case, get their position plus one: the first argument is 1
// and the second 2, so none is zero and no two are alike.
Value typicalValue(ValueType type, int position) {
    switch (type) {
    case ValueType::Text: return "loom-sample";
    case ValueType::Symbol: return symIntern("first");
    case ValueType::LinearList: return valueNewList(ArgumentList{1, 2, 3});
    case ValueType::Real: return 0.5;
    default: return position + 1;
    }
}

// Each breaks another expectation: no value, a negative index, the ends of the 32-bit range, a
// real far beyond it, text with a quote and a line break, empty lists, a rectangle whose right and
// bottom lie before its left and top.
std::vector<Value> oddValues() {
    return {Value(),
            0,
            -1,
            INT32_MIN,
            INT32_MAX,
            1e300,
            "loom-odd, \"text\r",
            std::string(300, 'x'),
            symIntern("odd"),
            valueNewList(),
            valueNewPropertyList({{symIntern("odd"), 1}}),
            valueNewPoint({3, 4}),
            valueNewRect({9, 9, 1, 1})};
}

// A function of two arguments, neither an integer, gets 42 calls: 3 typical ones of length 2, 1
// and 0, and for each of the 13 odd values one with it in both places and one with it in each
// place alone. Beyond seven arguments the rest are left off.
std::vector<ArgumentList> callsOf(const SysFuncEntry& function) {
    constexpr int kMostArguments = 7;
    const int count = std::min(function.maxArgs(), kMostArguments);
    const auto typical = [&](int length) {
        ArgumentList arguments;
        for (int at = 0; at < length; ++at) arguments.push_back(typicalValue(*function.argType(at), at));
        return arguments;
    };

    std::vector<ArgumentList> calls;
    for (int length = count; length >= 0; --length) calls.push_back(typical(length));
    // Without this a function that takes nothing would be called another 13 times with the same
    // empty list.
    if (count == 0) return calls;
    for (const Value& odd : oddValues()) {
        calls.emplace_back(count, odd);
        // With a single argument the call above is already this one.
        for (int at = 0; at < count && count > 1; ++at) calls.emplace_back(typical(count))[at] = odd;
    }
    // These are icons of the open course, so the piece has to be built before this runs;
    // missingFor therefore takes a function and not a finished list.
    for (const IconId icon : iconSubtree(topIcon(kCourseFile))) {
        for (int at = 0; at < std::min(count, 2); ++at) {
            if (function.argType(at) == ValueType::Integer)
                calls.emplace_back(typical(count))[at] = Value(icon);
        }
    }
    // It would do as it is told.
    if (function.id == SysFn::SyncWait)
        std::erase_if(calls,
                      [](const ArgumentList& call) { return !call.empty() && valueToReal(call[0]) > 1; });
    return calls;
}

class EveryFunction : public ApplicationTest {
protected:
    EveryFunction() {
        setFileChooserResponder([](FileChooser&, const FileChooserSpec&) {});
        commands["call"] = {"", [this](drive::Call&) { callAll(); }};
    }

    ~EveryFunction() override {
        setFileChooserResponder({});
        setMessageBoxResponder(previousResponder_);
        setNotBuiltListener(previousListener_);
    }

    /// After the calls the piece goes on with whatever they have left it to do.
    std::set<std::string> missingFor(SysFn function,
                                     const std::function<std::vector<ArgumentList>()>& makeCalls) {
        function_ = function;
        // A piece that the last function left alone serves for the next one too.
        if (!pieceIsAsBuilt())
            play("new\n" + (kPiece + ("save " + folder.hostPath("piece.c6p"))) +
                 "\nrestart\nposition\nexpect Ask");
        // Cleared after the building, so that only what the calls and the wait after them report
        // is counted.
        missing_.clear();
        calls_ = makeCalls();
        play("call\nwait 20");
        return missing_;
    }

private:
    static bool pieceIsAsBuilt() {
        // The order matters: the current icon is asked for only with a course open, and its type
        // only once the icon is known to exist.
        return isCourseOpen() && !fileIsModified(kCourseFile) && !exIsPaused() &&
               exObjectExists(exCurrentIcon()) && iconType(exCurrentIcon()) == IconType::Interaction;
    }

    void callAll() {
        for (ArgumentList& arguments : calls_) {
            // Asked before each call, since one of them may close the course, and the rest are
            // then dropped. The calling icon is looked up anew, as a call may also have changed
            // the flow.
            if (isCourseOpen()) sysfnCall(iconFirstChild(topIcon(kCourseFile)), function_, arguments);
        }
        exWakeNow();
    }

    SysFn function_{};
    std::vector<ArgumentList> calls_;
    // Stands before previousListener_, whose initializer installs a listener that writes here.
    std::set<std::string> missing_;
    NotBuiltListener previousListener_ =
        setNotBuiltListener([this](std::string_view what) { missing_.emplace(what); });
    MessageBoxResponder previousResponder_ =
        setMessageBoxResponder([](const MessageBoxSpec& box) { return box.defaultResult; });
};

TEST_F(EveryFunction, TakesTypicalMissingAndWrongArguments) {
    for (const SysFuncEntry& function : sysfnTable()) {
        SCOPED_TRACE(function.name);
        const std::set<std::string> missing = missingFor(function.id, [&] { return callsOf(function); });
        // Comes after the calls: these functions may be unfinished, but they must not crash
        // either.
        if (mayLackABody(function)) continue;
        for (const std::string& feature : missing) EXPECT_TRUE(kAbsentFeatures.contains(feature)) << feature;
    }
}

TEST_F(EveryFunction, ReadsEveryPropertyOfEveryIcon) {
    const auto everyPair = [] {
        std::vector<ArgumentList> calls;
        for (const IconId icon : iconsOfFile(kCourseFile)) {
            for (const IconPropEntry& property : iconPropTable())
                calls.push_back({Value(icon), symIntern(property.name)});
        }
        return calls;
    };
    EXPECT_EQ(missingFor(SysFn::GetIconProperty, everyPair), std::set<std::string>());
}

}  // namespace
}  // namespace loom
