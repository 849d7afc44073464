/*
 * Puts keys, clicks, posted messages and calls from other threads into the queue of the fixture's
 * main window, then takes them out again and checks their order, their target and their contents.
 * Time comes from the fixture's clock, which a test can advance itself. Input is mostly injected
 * in full before the first message is taken, so a test can tell what is settled at injection from
 * what is settled on taking. The later tests turn to loops that wait or poll, where an idle
 * handler or another thread brings the next event.
 */
#include "platform/windows/accelerators.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "support/window_fixture.h"

#include <thread>

namespace loom {
namespace {

using InputTest = WindowFixture;

TEST_F(InputTest, QueueGivesPostedThenInputThenPaintThenTimer) {
    // The four are set up in an order other than the expected one, so order of arrival alone
    // cannot pass the test.
    setWindowTimer(main, 1, 20);
    invalidateWindow(main);
    injectKey(VirtualKey::F5, true);
    postMessage(main, Msg::User);
    // This passes five beats of the 20-tick timer, yet the loop below gets a single Timer message.
    clock.advance(100);
    for (Msg id : {Msg::User, Msg::KeyDown, Msg::Paint, Msg::Timer}) {
        const Message message = getMessage();
        EXPECT_EQ(message.id, id);
        dispatchMessage(message);
    }
    EXPECT_FALSE(peekMessage()) << "missed beats are dropped";
    const uint64_t before = clock.ticks();
    // With nothing queued, the wait itself moves the clock on to the next beat.
    EXPECT_EQ(getMessage().id, Msg::Timer);
    EXPECT_EQ(clock.ticks() - before, 20u);
}

TEST_F(InputTest, FilterLeavesOtherMessagesAndQuit) {
    injectClick({100, 100});
    injectKey(VirtualKey::Escape, true);
    postQuitMessage(3);
    // The filter reaches past the click that came earlier, and the quit does not cut it short.
    EXPECT_EQ(takeMessage({.range = kKeyMessages})->key(), VirtualKey::Escape);
    EXPECT_FALSE(takeMessage({.range = kKeyMessages}));
    EXPECT_EQ(take(Msg::LeftUp).size(), 1u);
    EXPECT_EQ(getMessage().number(), 3);
}

TEST_F(InputTest, AGateDropsTheInputOfTheWindowsThatItRefuses) {
    const Window open = make(WindowStyle::Child, {10, 10, 110, 60}, main);
    // With this gate only the child gets input: the click elsewhere and the key, whose target is
    // not the child, are both dropped.
    setInputGate([open](const Message& message) { return message.window == open; });
    injectClick({150, 150});
    injectKey(VirtualKey::F5, true);
    EXPECT_TRUE(take(Msg::LeftDown).empty());
    EXPECT_FALSE(takeMessage({.range = kKeyMessages}));
    injectClick(windowRect(open).center());
    EXPECT_EQ(take(Msg::LeftDown).size(), 1u);
    setInputGate({});
    injectClick({150, 150});
    EXPECT_EQ(take(Msg::LeftDown).size(), 1u);
}

TEST_F(InputTest, KeysGoWhereTheClickBeforeThemPutTheFocus) {
    const Window field = make(WindowStyle::Child, {10, 10, 110, 40}, main);
    handler = [](const Message& message) -> std::optional<Answer> {
        // The focus moves only when the click is handled, after all the text below has been
        // injected. The characters reach the field only if their target is chosen as they are
        // taken.
        if (message.id == Msg::LeftDown) setFocusWindow(message.window);
        return std::nullopt;
    };
    injectClick(windowRect(field).center());
    injectText("A€");
    injectDeadKey('^');
    injectText("e");
    injectDeadKey('~');
    injectText("x");
    injectComposedText("ü");
    std::string typed;
    for (const Message& message : take(Msg::Char)) {
        if (message.window == field) typed += char(message.character());
    }
    // The euro sign is 0x80 in Windows-1252. The circumflex joins the e to give 0xEA, the tilde
    // has no form with x and so stands before it, and the composed ü is 0xFC.
    EXPECT_EQ(typed, "A\x80\xEA~x\xFC");
}

TEST_F(InputTest, MouseSkipsDisabledChildrenAndObeysCapture) {
    const Window child = make(WindowStyle::Child | WindowStyle::Disabled, {10, 10, 110, 40}, main);
    injectClick(windowRect(child).center());
    EXPECT_EQ(take(Msg::LeftDown).at(0).window, main);

    enableWindow(child, true);
    setMouseCapture(child);
    injectClick(clientToScreen(main, {0, 0}));
    // The captured child gets a click outside itself, in its own client coordinates: it lies at
    // 10,10 in main, so main's origin is -10,-10 to it.
    EXPECT_EQ(take(Msg::LeftDown).at(0).point, (Point{-10, -10}));

    // The child stays enabled itself, but its disabled parent keeps both mouse and keys from it.
    enableWindow(main, false);
    injectClick(windowRect(child).center());
    injectText("a");
    EXPECT_TRUE(take({Msg::KeyDown, Msg::MouseWheel}).empty());
}

TEST_F(InputTest, AcceleratorSeesTheModifiersOfItsOwnMoment) {
    const Accelerator table[] = {{*parseKeyStroke("ctrl+shift+S"), 7}, {*parseKeyStroke("Ctrl+S"), 8}};
    injectKeyStroke(table[1].stroke);
    injectKeyStroke(table[0].stroke);
    injectText("s");
    // All strokes are over by now, so the modifiers must come from each message's own moment. The
    // plain s matches no entry and gives no command.
    while (const auto message = takeMessage({.range = kKeyMessages}))
        translateAccelerator(main, table, *message);
    const std::vector<Message> commands = take(Msg::Command);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].commandId(), 8);
    EXPECT_EQ(commands[1].commandId(), 7);
    EXPECT_FALSE(parseKeyStroke("Ctrl+Nonsense"));
}

TEST_F(InputTest, BreakIsReportedOnceWithoutDispatching) {
    EXPECT_FALSE(isBreakPressed());
    // The look just made is not due again for a while, but a Break that comes in makes it due at once.
    injectKeyStroke({VirtualKey::Cancel, KeyModifier::Control});
    EXPECT_TRUE(isBreakLookDue());
    EXPECT_TRUE(isBreakPressed());
    EXPECT_FALSE(isBreakPressed());
    EXPECT_TRUE(heard.empty());
    // A Break that is held is found by every look.
    injectKey(VirtualKey::Cancel, true);
    EXPECT_TRUE(isBreakPressed());
    EXPECT_TRUE(isBreakLookDue());
    EXPECT_TRUE(isBreakPressed());
    injectKey(VirtualKey::Cancel, false);
}

TEST_F(InputTest, PollingLoopReachesTheIdleHandler) {
    injectMouseButton(MouseKey::Left, true);
    setIdleHandler([](IdleKind kind) {
        EXPECT_EQ(kind, IdleKind::Polling);
        injectMouseButton(MouseKey::Left, false);
        return true;
    });
    // The loop takes no messages, so only the idle handler can release the button; the limit turns
    // a hang into a failure.
    int turns = 0;
    while (isKeyDownNow(VirtualKey::LeftButton)) ASSERT_LT(++turns, 10'000);
}

TEST_F(InputTest, WhatComesThroughQtWhileTheIdleHandlerWorksIsTakenBeforeALaterTimer) {
    setWindowTimer(main, 1, 50);
    bool posted = false;
    setIdleHandler([&](IdleKind) {
        // Only the first call posts something; later ones report that there was nothing to do.
        if (std::exchange(posted, true)) return false;
        postCallFromAnyThread([] {});
        return true;
    });
    EXPECT_EQ(getMessage().id, Msg::Call);
    // The handler refers to a local variable, so it is removed before that goes out of scope.
    setIdleHandler({});
}

// A note, such as a movie's new frame, is taken from the turn of Qt's that brought it and run; the look right
// after it leaves Qt's turn out, but only that one.
TEST_F(InputTest, ANoteFromAnotherThreadRunsAndTheLooksAfterItStillTakeInWhatQtBrings) {
    bool noted = false;
    // The join makes sure that the note is posted before the queue is looked at.
    std::thread([&] { postNoteFromAnyThread([&] { noted = true; }); }).join();
    const Message note = getMessage();
    ASSERT_EQ(note.id, Msg::Call);
    dispatchMessage(note);
    EXPECT_TRUE(noted);
    postCallFromAnyThread([] {});
    (void)peekMessage();
    // The look before this one may leave Qt's turn out, so its result is ignored; this one has to
    // bring the call.
    const std::optional<Message> brought = peekMessage();
    ASSERT_TRUE(brought);
    EXPECT_EQ(brought->id, Msg::Call);
}

}  // namespace
}  // namespace loom
