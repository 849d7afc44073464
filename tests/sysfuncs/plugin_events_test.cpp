/*
 * Follows events from a plug-in sender through the host: posting, queueing, matching against
 * waiting responses, replying, and saving with a run. The fixture loads a counter plug-in, posts
 * its "done" event through the piece's access interface, and reads the plug-in's exported counters
 * to see what came back to it. Most tests either suspend delivery, so that posted events stay in
 * the queue to be examined, or play a small piece whose responses await the event. Delivery, the
 * queue and the watched responses are state shared by the whole host, so the order of suspending,
 * posting and stepping decides each result.
 */
#include "components/events/plugin_events.h"

#include <cstdio>

#include "../plugins/zorb/counter_state.h"
#include "components/core/kov_core.h"
#include "components/events/event_senders.h"
#include "components/registry/registrations.h"
#include "components/values/kov_values.h"
#include "core/containers/tag_list.h"
#include "core/symbols.h"
#include "drive/flowline_builder.h"
#include "engine/kernel/kernel.h"
#include "engine/run/idle_loop.h"
#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/place.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/fixture_plugins.h"
#include "support/guarded_pages.h"

namespace loom {
namespace {

constexpr std::string_view kCounter = "counter.z32";

/// The test Zorb sends events through the piece's access interface, as a plug-in would.
class PluginEvents : public FixturePluginTest {
protected:
    // The plug-in must be in use before its exported state and its registration can be looked up.
    PluginEvents() {
        usePlugins({std::string(kCounter)});
        // Clears the plug-in's counts, because tests compare the replies with fixed numbers such
        // as 1 and 2.
        exported<CounterState>(std::string(kCounter), "counterState") = {};
        access_ = kovMake<KovPieceAccess>(CLSID_KovPieceAccess, IID_KovPieceAccess);
        // The sender is recognised by the start of its message table; a registration without one
        // counts as empty text and does not match. The result of creating it is ignored, so a
        // failure leaves sender_ empty, and tests that post through it first assert that it is
        // there.
        for (const Registration& registration : kovRegistrationsOf(IID_KovScripting)) {
            if (kovRegText(registration.reg, "msgTable").value_or("").starts_with("zorb Counter"))
                (void)kovRegCreateInstance(registration.reg, &IID_KovEventSender, sender_.out());
        }
    }

    // A reference into the plug-in's own data, so each call sees the counts as they stand now.
    CounterState& counter() { return exported<CounterState>(std::string(kCounter), "counterState"); }

    // Posts "done" with the arguments 7 and 8. Whether a reply is given picks the call, not its
    // value, so a reference of 0 would still ask for a reply. The interface is a table of plain
    // functions, hence access_ is passed again as the first argument.
    KovResult post(std::optional<int32_t> reply = {}) {
        const KovValue arguments[] = {kovValueFromInt(7), kovValueFromInt(8)};
        const KovSymbol done = KovSymbol(raw(symIntern("done")));
        auto* sender = reinterpret_cast<KovUnknown*>(sender_.get());
        return reply ? access_->PostEventWithReply(access_.get(), done, sender, 2, arguments, *reply)
                     : access_->PostEvent(access_.get(), done, sender, 2, arguments);
    }

    static int queued() { return zevEventQueue().object()->count(); }

    /// The response of that title awaits only that event of the sender named so.
    static void await(std::string_view title, std::string_view sender, std::string_view event) {
        await(iconTitled(title), sender, event);
    }
    // The stored form is a list of senders, each a list with the sender's name first and the event
    // after it. The whole property is replaced, so a second call for the same response drops what
    // the first one set.
    static void await(IconId response, std::string_view sender, std::string_view event) {
        TagList awaited;
        awaited.setString(1, sender);
        awaited.setString(2, event);
        TagList senders;
        senders.setItem(1, awaited.bytes());
        (void)iconPropSet(response, PropertyTag::EventNamedSenders, senders.bytes());
    }

    // Gives an empty value where the event has no such property, which lets a test tell a missing
    // property from one that holds 0.
    static Value property(const Value& event, std::string_view name) {
        const Value* found = event.object()->property(Value(symIntern(name)));
        return found ? *found : Value();
    }

    // Both pointers must be emptied before a test restarts the application, since they hold
    // objects obtained from the one that is ending.
    KovPtr<KovPieceAccess> access_;
    KovPtr<KovEventSender> sender_;
};

TEST_F(PluginEvents, AnEventCarriesItsSenderNameAndNamedArguments) {
    ASSERT_TRUE(access_ && sender_);
    // Without this the event would be dropped at once, as no response is waiting for it.
    zevSetSuspended(true);
    ASSERT_EQ(post(), KOV_OK);
    const Value event = *zevEventQueue().object()->valueAt(1);
    EXPECT_EQ(valueToText(property(event, "__SenderZorbName")), "Zorb Counter");
    EXPECT_EQ(valueToText(property(event, "__EventName")), "#done");
    EXPECT_EQ(valueToInteger(property(event, "__NumArgs")), 2);
    // The message table names the first argument "code". The second has no name there and becomes
    // "arg1", its position counted from zero.
    EXPECT_EQ(valueToInteger(property(event, "code")), 7);
    EXPECT_EQ(valueToInteger(property(event, "arg1")), 8);
    // The property is absent altogether when no reply was asked for.
    EXPECT_TRUE(property(event, "__ReplyRefcon").isEmpty());
    // The names are kept, the unnamed second argument's too: the table is not read again for later events,
    // where it was read for that argument of each.
    const int32_t reads = counter().tableReads;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(post(), KOV_OK);
    EXPECT_EQ(counter().tableReads, reads);
    // One event from the start and three from the loop make the last one number 4.
    EXPECT_EQ(valueToInteger(property(*zevEventQueue().object()->valueAt(4), "arg1")), 8);
}

// A sender that offers more events than a response can await: awaiting them all is refused whole, and what
// was awaited before stays.
TEST(AwaitedEventsRoom, AwaitingMoreThanAResponseKeepsIsRefusedWhole) {
    EventSender widget{.name = "Zorb Widget"};
    for (int i = 0; i < 8000; ++i) widget.events.push_back({.name = "event" + std::to_string(i)});
    AwaitedEvents awaited;
    // One of the offered events is awaited first, so that the refusal below has something to
    // preserve.
    ASSERT_TRUE(awaited.set(widget, "event1", true));
    EXPECT_FALSE(awaited.setAll(widget, true));
    EXPECT_EQ(awaited.eventsOf(widget), std::vector<std::string>{"event1"});
    // Ceasing to await all of them is accepted however many there are, and the sender itself goes
    // with its last event.
    EXPECT_TRUE(awaited.setAll(widget, false));
    EXPECT_FALSE(awaited.hasSender(widget));
}

TEST_F(PluginEvents, AtMostAHundredQueueAndTheyAreDroppedWhenNothingWaitsForThem) {
    ASSERT_TRUE(access_ && sender_);
    // The post succeeds although the event is dropped: the sender is not told that nobody was
    // waiting.
    EXPECT_EQ(post(), KOV_OK);
    EXPECT_EQ(queued(), 0);
    zevSetSuspended(true);
    for (size_t i = 0; i < kMaxQueuedEvents; ++i) ASSERT_EQ(post(), KOV_OK);
    // The queue is exactly full here, so the next post is refused and pushes out no older event.
    EXPECT_NE(post(), KOV_OK);
    EXPECT_EQ(queued(), int(kMaxQueuedEvents));
    // Delivery has to resume for an event to be taken out. Taking one frees a single place, which
    // the post below fills.
    zevSetSuspended(false);
    ASSERT_TRUE(zevTakeEvent());
    zevSetSuspended(true);
    EXPECT_EQ(post(), KOV_OK);
    // Flushing works while delivery is suspended.
    sysfnCall(IconId(), SysFn::FlushEventQueue, {});
    EXPECT_EQ(queued(), 0);
}

TEST_F(PluginEvents, ARunStepTakesOneEventOnceDeliveryResumes) {
    ASSERT_TRUE(access_ && sender_);
    play("build\n  wait Hold click\n.\nrestart");
    play("eval EventsSuspended := 1");
    for (int i = 0; i < 3; ++i) ASSERT_EQ(post(), KOV_OK);
    // A step while delivery is suspended must leave all three in place.
    exIdleSlice();
    EXPECT_EQ(queued(), 3);
    play("eval EventsSuspended := 0");
    // Asks only that some were taken, not how many, since play may run steps of its own.
    EXPECT_LT(queued(), 3);
}

TEST_F(PluginEvents, AnEventThatMustWaitForTheEngineLetsTheLoopSleep) {
    ASSERT_TRUE(access_ && sender_);
    play("build\n  wait Hold click\n.\nrestart");
    // Something has to be watched, or the post below would be dropped instead of queued.
    zevWatchIcon(iconTitled("Hold"));
    // Kept so that the kernel can be put back where it was after the forced wait.
    const KernelState waiting = exKernelState();
    exEnterSyncWait();
    ASSERT_EQ(post(), KOV_OK);
    // The slice answers true, meaning that the loop may sleep, even though an event is queued. If
    // a queued event counted as work here, the loop would spin without being able to deliver it.
    EXPECT_TRUE(exIdleSlice());
    EXPECT_EQ(queued(), 1);
    // Back in the earlier state, the same event goes with the next slice.
    exMoveTo(exCurrentIcon(), waiting);
    exIdleSlice();
    EXPECT_EQ(queued(), 0);
}

TEST_F(PluginEvents, RepliesReachTheirSenderAndAForgedTokenSendsNothing) {
    ASSERT_TRUE(access_ && sender_);
    zevSetSuspended(true);
    ASSERT_EQ(post(55), KOV_OK);
    // The first queued event can be answered and the second cannot.
    ASSERT_EQ(post(), KOV_OK);
    const Value withReply = *zevEventQueue().object()->valueAt(1);
    const Value withoutReply = *zevEventQueue().object()->valueAt(2);
    EXPECT_EQ(valueToInteger(property(withReply, "__ReplyRefcon")), 55);
    std::vector<Value> arguments = {withReply, 9};
    EXPECT_EQ(valueToInteger(sysfnCall(IconId(), SysFn::SendEventReply, arguments)), 0);
    EXPECT_EQ(counter().replies, 1);
    EXPECT_EQ(counter().replyReference, 55);
    EXPECT_EQ(counter().replyValue, 9);

    // Four attempts follow that must send nothing: an event that asked for no reply, one with a
    // changed sender, a plain number, and one whose reply reference was removed. The count checked
    // after them is still 1.
    arguments = {withoutReply, 9};
    sysfnCall(IconId(), SysFn::SendEventReply, arguments);
    // A deep copy, so that changing it leaves the queued event as it was.
    const Value forged = *valueDeepCopy(withReply);
    (void)forged.object()->setProperty(Value(symIntern("__Sender")), 987654);
    arguments = {forged, 9};
    sysfnCall(IconId(), SysFn::SendEventReply, arguments);
    arguments = {Value(12345), 9};
    sysfnCall(IconId(), SysFn::SendEventReply, arguments);
    const Value unasked = *valueDeepCopy(withReply);
    (void)unasked.object()->deleteAt(unasked.object()->count());  // the reference comes last
    arguments = {unasked, 9};
    sysfnCall(IconId(), SysFn::SendEventReply, arguments);
    EXPECT_EQ(counter().replies, 1);
    // A reference that a script changed in its copy is not what the sender is answered with.
    const Value changed = *valueDeepCopy(withReply);
    (void)changed.object()->setProperty(Value(symIntern("__ReplyRefcon")), 77);
    arguments = {changed, 9};
    sysfnCall(IconId(), SysFn::SendEventReply, arguments);
    // The altered copy is still answered, as its sender is intact, but with the 55 that was posted
    // and not the 77 written by the script. It is also the second answer to the same event, so one
    // reply does not use it up.
    EXPECT_EQ(counter().replies, 2);
    EXPECT_EQ(counter().replyReference, 55);
}

/// A damaged sender that posts again while the host asks it for its name or its events.
struct PostingSender {
    // Must stay the first member: the host is handed a pointer to it, and of() casts that pointer
    // back to the whole object.
    KovEventSender face;
    int names = 0;
    int tables = 0;
    // The result of the latest inner post, overwritten by each one.
    KovResult nested = KOV_OK;

    static PostingSender& of(KovEventSender* self) { return *reinterpret_cast<PostingSender*>(self); }
    // Any interface asked for is answered with the object itself, and no references are counted;
    // the object simply lives on the test's stack.
    static KovResult query(KovEventSender* self, const KovGuid*, void** out) {
        *out = self;
        return KOV_OK;
    }
    static int32_t count(KovEventSender*) { return 1; }
    static void postAgain(KovEventSender* self) {
        // A bound on the calls, so that posting without end stops.
        if (of(self).names + of(self).tables < 20)
            of(self).nested = zevPostEvent(KovSymbol(raw(symIntern("done"))),
                                           reinterpret_cast<KovUnknown*>(self), {}, std::nullopt);
    }
    static KovResult table(KovEventSender* self, char* buffer, int32_t size) {
        // Counted before posting again, because the bound in postAgain relies on these counts to
        // end a recursion.
        ++of(self).tables;
        postAgain(self);
        std::snprintf(buffer, size_t(size), "done integer code\n");
        return KOV_OK;
    }
    static KovResult name(KovEventSender* self, char* buffer, int32_t size) {
        ++of(self).names;
        postAgain(self);
        std::snprintf(buffer, size_t(size), "Poster");
        return KOV_OK;
    }
    static KovResult reply(KovEventSender*, KovSymbol, const KovValue*, int32_t) { return KOV_OK; }
    // The order is that of the interface's slots. The count function fills both reference slots,
    // and the same table function serves two slots.
    static constexpr KovEventSenderVtbl kMethods = {query, count, count, table, table, name, reply};
    PostingSender() : face{&kMethods} {}
};

// An event that a sender posts while the host reads its name or its table for another is refused, where each
// post asked the sender again and the program fell; the event it was asked for is queued.
TEST_F(PluginEvents, ASenderThatPostsWhileItIsAskedOfItsEventIsRefused) {
    zevSetSuspended(true);
    PostingSender sender;
    const KovValue argument = kovValueFromInt(7);
    EXPECT_EQ(zevPostEvent(KovSymbol(raw(symIntern("done"))), reinterpret_cast<KovUnknown*>(&sender.face),
                           std::span(&argument, 1), std::nullopt),
              KOV_OK);
    // One question for the name, one for the table, and the inner posts refused as made in the
    // wrong state. Had they been let through, both counts would have climbed towards the bound of
    // 20.
    EXPECT_EQ(std::tuple(sender.names, sender.tables, sender.nested), std::tuple(1, 1, KOV_E_WRONG_STATE));
    ASSERT_EQ(queued(), 1);
    EXPECT_EQ(valueToInteger(property(*zevEventQueue().object()->valueAt(1), "code")), 7);
    // Done while the sender, a local of this test, still exists.
    zevResetRun();
}

/// A sender that answers every interface with the object it is told to.
struct Answering {
    // A plain function in a method table can carry no state, so the answer comes from the static
    // face, which must be set before the host asks.
    static KovResult query(KovUnknown*, const KovGuid*, void** out) {
        *out = face;
        return KOV_OK;
    }
    static inline void* face = nullptr;
};

// A sender that leads nowhere readable, or whose event interface does, is refused and nothing is queued;
// before, the host called through it and the program fell.
TEST_F(PluginEvents, ASenderThatCannotBeReadIsRefused) {
    ASSERT_TRUE(access_);
    zevSetSuspended(true);
    // The first page stays readable and the second is closed below, so that touching it would
    // fault.
    GuardedPages pages(2);
    ASSERT_TRUE(pages.made());
    // An event interface whose method table ends before its Reply.
    auto* table = reinterpret_cast<const void**>(pages.endOf(0, 6 * sizeof(void*)));
    // Six slots end exactly at the page boundary. The interface has seven, so its last one, the
    // reply, would lie in the closed page.
    for (int slot = 0; slot < 6; ++slot) table[slot] = reinterpret_cast<const void*>(&Answering::query);
    auto* shortFace = pages.pageAs<KovUnknown>(0);
    shortFace->vtbl = reinterpret_cast<const KovUnknownVtbl*>(table);
    static const KovUnknownVtbl answeringMethods = {Answering::query, [](KovUnknown*) { return int32_t(1); },
                                                    [](KovUnknown*) { return int32_t(1); }};
    KovUnknown answering{&answeringMethods};
    Answering::face = shortFace;
    // Closed only after the table and the object have been written.
    ASSERT_TRUE(pages.protect(1, PROT_NONE));
    const KovSymbol done = KovSymbol(raw(symIntern("done")));
    // The first sender cannot be read at all. The second has sound methods of its own, but its
    // query hands out the interface with the short table.
    for (KovUnknown* sender : {reinterpret_cast<KovUnknown*>(pages.page(1)), &answering}) {
        EXPECT_EQ(access_->PostEvent(access_.get(), done, sender, 0, nullptr), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(access_->PostEventWithReply(access_.get(), done, sender, 0, nullptr, 3),
                  KOV_E_BAD_ARGUMENT);
    }
    EXPECT_EQ(queued(), 0);
    zevResetRun();
}

TEST_F(PluginEvents, AnEventResponseAwaitsItsSendersEventAndIsMatched) {
    ASSERT_TRUE(access_ && sender_);
    play(
        "build\n  interaction Ask\n    mark Other on=event\n    mark Done on=event flow=exit\n  mark "
        "After\n.");
    // Both responses await an event named done, but this one from another sender, so a match by
    // event name alone would pick it wrongly.
    await("Other", "Zorb Gadget", "done");
    // Written in capitals to show that the case of an event's name does not matter.
    await("Done", "Zorb Counter", "DONE");
    play("restart\nposition\nexpect Ask");
    ASSERT_EQ(post(), KOV_OK);
    play("position\nexpect the end");
    EXPECT_EQ(valueOf("eval EventLastMatched@\"Done\"").find("#done") != std::string::npos, true);
    EXPECT_EQ(valueOf("trace"), "Done After");
}

// While a run waits, a response that goes, and one that comes with its number, or comes back with what it
// awaited, as Undo brings it, are judged by what they await now.
TEST_F(PluginEvents, AResponseThatComesOrGoesIsMatchedByWhatItAwaitsNow) {
    play("build\n  interaction Ask\n    mark Done on=event flow=exit\n    mark Other on=event\n.");
    await("Done", "Zorb Counter", "done");
    play("restart\nposition\nexpect Ask");
    const EventIdentity done{.sender = "Zorb Counter", .name = "done"};
    const IconId ask = iconTitled("Ask");
    const IconId response = iconTitled("Done");
    // The starting point: the response matches while it is waiting, so the refusal below comes
    // from the change.
    ASSERT_TRUE(zevMatchEvent(done, response));

    mapDeleteIcon(response);
    // The new icon takes the number just freed. Anything the host remembered under that number
    // would wrongly apply to it.
    const IconId newcomer = iconCreate(kCourseFile, IconType::Map, "Newcomer", uint16_t(response.number()));
    ASSERT_EQ(newcomer, response);
    mapRelinkIcon(newcomer, {ask, ChildList::Main, 2});  // after Other, whose type it takes
    ASSERT_TRUE(iconIsResponse(newcomer, AttachKind::Event));
    // The newcomer awaits nothing yet, although the deleted icon with its number did.
    EXPECT_FALSE(zevMatchEvent(done, newcomer));

    mapUnlinkIcon(newcomer);
    // What it awaits is set while it is out of the tree, so linking it in again has to read the
    // property afresh.
    await(newcomer, "Zorb Counter", "done");
    mapRelinkIcon(newcomer, {ask, ChildList::Main, 2});  // after Other, whose type it takes
    EXPECT_TRUE(zevMatchEvent(done, newcomer));
}

TEST_F(PluginEvents, OnceAResponseHasWaitedEventsQueueUntilTheNextStepTakesThem) {
    ASSERT_TRUE(access_ && sender_);
    play(
        "build\n  interaction Ask\n    mark Go on=event flow=exit\n  wait Midway click\n"
        "  interaction Later\n    mark Done on=event flow=exit\n  mark After\n.");
    for (const std::string_view title : {"Go", "Done"}) await(title, "Zorb Counter", "done");
    play("restart\nposition\nexpect Ask");
    // This event is matched by Go, whose exit leads on to Midway.
    ASSERT_EQ(post(), KOV_OK);
    play("wait 100\nposition\nexpect Midway");
    // No response waits now, but one has in this run: the event is queued, and the next step takes it out
    // unmatched, so that the interaction after the wait never sees it.
    ASSERT_EQ(zevWatchedCount(), 0u);
    ASSERT_EQ(post(), KOV_OK);
    EXPECT_EQ(queued(), 1);
    play("wait 100");
    EXPECT_EQ(queued(), 0);
    // The click ends the wait at Midway and lets the run go on to the second interaction.
    exSendClick({5, 5});
    play("wait 100\nposition\nexpect Later");
    // Done is missing although it awaits the same event: the one posted during the wait was gone
    // before Later was reached.
    EXPECT_EQ(valueOf("trace"), "Go");
}

// The Zorb that sends events is made once a run when its senders are first listed, and its instance lives
// until the run ends, so that it can go on posting.
TEST_F(PluginEvents, AZorbSenderLivesFromItsFirstListingUntilTheRunEnds) {
    // The fixture may hold an instance of its own, so the counts are compared with this one and
    // not with zero.
    const int32_t before = counter().live;
    // The pair 12, 0 asks the host how many senders there are, and asking is what makes the
    // instance.
    const auto senderCount = [] {
        std::vector<Value> arguments = {12, 0};
        return valueToInteger(sysfnCall(IconId(), SysFn::BackDoor, arguments));
    };
    EXPECT_EQ(senderCount(), 1);
    EXPECT_EQ(counter().live, before + 1);
    EXPECT_EQ(senderCount(), 1);
    EXPECT_EQ(counter().live, before + 1);
    // Restarting ends the run and with it the instance; the next listing makes a new one.
    play("build\n  wait Hold click\n.\nrestart");
    EXPECT_EQ(counter().live, before);
    EXPECT_EQ(senderCount(), 1);
    EXPECT_EQ(counter().live, before + 1);
}

TEST_F(PluginEvents, BackDoorTellsOfSendersAndChangesWhatAResponseAwaits) {
    play("build\n  interaction Ask\n    mark Done on=event\n.");
    const int32_t response = int32_t(iconTitled("Done").bits());
    // Each call begins with 12, so the rows below hold only what follows it.
    const auto query = [](std::vector<Value> arguments) {
        arguments.insert(arguments.begin(), 12);
        return valueToText(sysfnCall(IconId(), SysFn::BackDoor, arguments));
    };
    struct Case {
        std::vector<Value> arguments;
        std::string_view expected;
    };
    // The rows run in order, because 6 changes what 5 reports: after {6, response, 0, 0, 1} the
    // first event reads 1 while the second stays 0. Senders and events are counted from zero, so
    // with two events index 1 gives "quiet" and index 2 gives empty text. An icon number that
    // leads nowhere, such as 12345, is answered with 0.
    const Case cases[] = {
        {{0}, "1"},
        {{1, 0, 0}, "Zorb Counter"},
        {{2, 0, 0}, "2"},
        {{3, 0, 0, 1}, "quiet"},
        {{4, 0, 0, 0}, "done(code) -- finished"},
        {{1, 0, 1}, ""},
        {{3, 0, 0, 2}, ""},
        {{5, response, 0, 0}, "0"},
        {{6, response, 0, 0, 1}, "0"},
        {{5, response, 0, 0}, "1"},
        {{5, response, 0, 1}, "0"},
        {{6, 12345, 0, 0, 1}, "0"},
        {{6, response, 0, 0, 0}, "0"},
        {{5, response, 0, 0}, "0"},
    };
    for (const Case& c : cases) {
        std::string call;
        for (const Value& argument : c.arguments) call += valueToText(argument) + " ";
        EXPECT_EQ(query(c.arguments), c.expected) << call;
    }

    // 8 and 9 switch the suspending of other events on and off for the response; 7 starts or stops
    // watching it, by its last argument.
    query({8, response});
    EXPECT_TRUE(iconGetInfo(iconTitled("Done"), sel::kSuspendOtherEvents));
    query({9, response});
    EXPECT_FALSE(iconGetInfo(iconTitled("Done"), sel::kSuspendOtherEvents));
    query({7, response, 1});
    EXPECT_TRUE(zevIsWatched(iconTitled("Done")));
    query({7, response, 0});
    EXPECT_FALSE(zevIsWatched(iconTitled("Done")));
}

// Conditions on EventsSuspended and EventLastMatched hear when the matched event and the response change
// them.
TEST_F(PluginEvents, AResponseThatSuspendsOtherEventsHoldsThemUntilItIsDone) {
    ASSERT_TRUE(access_ && sender_);
    // The three conditions fire when their expression becomes true, so the trace records the order
    // in which the changes are heard.
    play(
        "build\n  interaction Ask\n    map Done on=event flow=exit\n      wait Inside click\n"
        "    mark Held on=condition is=EventsSuspended auto=rise perpetual flow=return\n"
        "    mark Freed on=condition is=EventsSuspended=0 auto=rise perpetual flow=return\n"
        "    mark Matched on=condition is=ListCount(EventLastMatched)>0 auto=rise perpetual flow=return\n"
        "  wait End click\n.");
    await("Done", "Zorb Counter", "done");
    iconSetInfo(iconTitled("Done"), sel::kSuspendOtherEvents, true);
    play("restart\nposition\nexpect Ask");
    ASSERT_EQ(post(), KOV_OK);
    play("wait 100\nposition\nexpect Inside\neval EventsSuspended\nexpect 1");
    // The matched event is heard first and the suspension after it. Freed is absent, since
    // delivery is still held.
    EXPECT_EQ(valueOf("trace"), "Matched Held");
    ASSERT_EQ(post(), KOV_OK);
    play("wait 100");
    // The response is still running, so the second event waits in the queue.
    EXPECT_EQ(queued(), 1);
    exSendClick({5, 5});
    play("wait 100\nposition\nexpect End\neval EventsSuspended\nexpect 0");
    // Only what came after the previous reading of the trace is given, so the conditions already
    // seen do not show again.
    EXPECT_EQ(valueOf("trace"), "Freed");
}

TEST_F(PluginEvents, TheWaitingResponsesAreKeptWithASavedRun) {
    play("build\n  interaction Ask\n    mark One on=event\n    mark Two on=event\n.");
    play("restart\nposition\nexpect Ask");
    ASSERT_TRUE(zevIsWatched(iconTitled("One")));
    const Bytes saved = zevSaveWatch();
    // Clears the watch, so that what is found below can only come from the saved bytes.
    zevResetRun();
    EXPECT_FALSE(zevIsWatched(iconTitled("One")));
    ASSERT_TRUE(zevRestoreWatch(saved));
    EXPECT_TRUE(zevIsWatched(iconTitled("One")));
    EXPECT_TRUE(zevIsWatched(iconTitled("Two")));
    // Each shorter beginning of the saved bytes, the empty one included, must be refused. The
    // check after the loop shows that a refused restore leaves the present watch alone.
    for (size_t cut = 0; cut < saved.size(); ++cut) EXPECT_FALSE(zevRestoreWatch(ByteView(saved).first(cut)));
    EXPECT_TRUE(zevIsWatched(iconTitled("Two")));
}

TEST_F(PluginEvents, AnEventKeptInAResumedRunNoLongerReachesItsSender) {
    ASSERT_TRUE(access_ && sender_);
    const std::string piece = folder.hostPath("events.c6p");
    // The calculation copies the matched event into a variable, which is saved with the run and so
    // outlives the event itself.
    play(
        "var kept\nbuild\n  file resume\n  interaction Ask\n    mark Done on=event flow=exit\n"
        "  calc Keep: kept := EventLastMatched@\"Done\"\n  wait Midway click\n.");
    await("Done", "Zorb Counter", "done");
    play("save " + piece + "\nrestart\nposition\nexpect Ask");
    ASSERT_EQ(post(55), KOV_OK);
    play("wait 100\nposition\nexpect Midway\nsave " + piece);
    EXPECT_EQ(valueOf("eval SendEventReply(kept, 1)"), "0");
    // Within the same run the kept copy still reaches its sender, even though the piece has been
    // saved meanwhile.
    EXPECT_EQ(counter().replies, 1);

    // Let go before the application that supplied them is restarted.
    access_ = {};
    sender_ = {};
    restartApplication();
    play("open " + piece + "\nposition\nexpect Midway");
    const std::string kept = valueOf("eval kept");
    // The sender reads 0 in the resumed run, while the rest of the event, its reply reference
    // included, is still there.
    EXPECT_NE(kept.find("#__Sender:0,"), std::string::npos) << kept;
    EXPECT_NE(kept.find("#__ReplyRefcon:"), std::string::npos) << kept;
}

// A run that had suspended delivery is resumed with delivery suspended: what a step takes out of the queue
// in it is what the piece has allowed.
TEST_F(PluginEvents, EventsSuspendedIsKeptWithASavedRun) {
    ASSERT_TRUE(access_ && sender_);
    const std::string piece = folder.hostPath("suspended.c6p");
    // The run suspends delivery itself before it reaches the interaction, so the saved state comes
    // from the piece's own script.
    play(
        "build\n  file resume\n  calc Hold: EventsSuspended := 1\n  interaction Ask\n"
        "    mark Done on=event flow=exit\n  mark After\n.");
    await("Done", "Zorb Counter", "done");
    play("save " + piece + "\nrestart\nposition\nexpect Ask");
    EXPECT_EQ(valueOf("eval EventsSuspended"), "1");
    play("save " + piece);

    access_ = {};
    sender_ = {};
    restartApplication();
    play("open " + piece + "\nposition\nexpect Ask");
    EXPECT_EQ(valueOf("eval EventsSuspended"), "1");
    // The script variable and the host's own state are checked separately, as restoring only the
    // variable would still let events through.
    EXPECT_TRUE(zevSuspended());
    // The restored suspension can be lifted like any other.
    play("eval EventsSuspended := 0");
    EXPECT_EQ(valueOf("eval EventsSuspended"), "0");
    EXPECT_FALSE(zevSuspended());
}

}  // namespace
}  // namespace loom
