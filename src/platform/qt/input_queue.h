#pragma once

// The way of input: from Qt or a test into the input queue, and from there to a window as a message.

#include <QKeyEvent>
#include <optional>
#include <string>

#include "platform/windows/automation.h"
#include "platform/windows/message_queue.h"

namespace loom {

/// Input as it happened. Which window gets it is decided only when it is taken, since the messages
/// before it may move the focus, the capture or the windows themselves.
struct RawInput {
    enum class Kind { Move, Button, Wheel, Key, Text };

    Kind kind = Kind::Move;
    VirtualKey key = VirtualKey::None;  ///< also the mouse button
    bool down = false;
    bool doubleClick = false;
    int wheelDelta = 0;
    KeyDetails details;
    std::string text;  ///< in the program's code page
    /// The top-level window that the desktop found under the pointer, when it did.
    Window topLevel;

    // Filled in by `queueInput`.
    uint64_t serial = 0;
    uint32_t time = 0;
    Point onScreen;
    KeyModifiers modifiers;
    MouseKeys mouseKeys;
};

// key_state.cpp. The live state is that of this moment; the other follows the messages taken.

bool isLiveKeyDown(VirtualKey key);
KeyModifiers liveModifiers();
MouseKeys liveMouseKeys();
void setLiveKey(VirtualKey key, bool down);
void setLiveModifiers(KeyModifiers modifiers);
void setKeyToggled(VirtualKey key, bool on);
void noteInputTaken(const RawInput& input);
/// For input that bypassed the queue.
void catchUpKeyState();
/// The key or button that went down last, of those taken.
VirtualKey lastKeyPressed();
void releaseAllKeys();

// key_mapping.cpp

VirtualKey virtualKeyOf(const QKeyEvent& event);
KeyDetails keyDetailsOf(const QKeyEvent& event, VirtualKey key);
int qtKeyOf(VirtualKey key);
Qt::KeyboardModifiers toQtModifiers(KeyModifiers modifiers);
KeyModifiers fromQtModifiers(Qt::KeyboardModifiers modifiers);
Qt::MouseButton toQtButton(VirtualKey button);
Qt::MouseButtons toQtButtons(MouseKeys keys);
/// See `KeyDetails::extended`.
bool isExtendedKey(VirtualKey key, bool onKeypad);
/// Corrects `characterOfKey` by what a key really typed on the user's keyboard.
void learnKeyCharacter(VirtualKey key, bool shift, char32_t typed);
/// The letter with the accent; 0 when there is no such character.
char32_t composeAccent(char32_t accent, char32_t letter);
/// What a key types, control characters included; 0 for nothing.
char32_t typedByKey(VirtualKey key, KeyModifiers modifiers);

// input_queue.cpp

Point livePointer();
void setLivePointer(Point onScreen);
/// Notes a key or button in the live state, and queues the input.
void queueInput(RawInput input);
/// The first input that makes a message which passes the filter.
std::optional<Message> nextInputMessage(const MessageFilter& filter, bool take);
void markLastPressDouble();
void endInputQueue();

// mouse_routing.cpp

/// The message that mouse input makes at this moment; one for no window when nothing takes it.
Message routeMouseInput(const RawInput& input);
/// Activates and sets the cursor for a message that is being taken. False when the click is eaten.
bool prepareMouseMessage(const RawInput& input, const Message& message);
/// For input that no window takes.
void refuseMouseInput(const RawInput& input);
/// Whether a window and all its ancestors are enabled.
bool acceptsInput(Window window);
/// The pointer has left the program's windows.
void notePointerLeft();

// message_queue.cpp, timers.cpp and hooks.cpp

bool passesFilter(const MessageFilter& filter, Window window);
void endMessageQueue();
std::optional<Message> nextTimerMessage(const MessageFilter& filter, bool take);
std::optional<int> timeToNextTimer(const MessageFilter& filter);
/// False when the timer has no callback.
bool runTimerCallback(const Message& message);
void killWindowTimers(Window window);
void callTakenHooks(Message& message);
void endHooks();

// qt_pump.cpp and qt_input.cpp

/// Lets Qt paint and report input.
void pumpQt();
/// Sleeps until Qt has something to do or the time is over; tells the idle handler first. True when Qt has
/// then handled what woke it, as a pump would.
bool waitForQt(std::optional<int> timeoutMs, IdleKind kind);
/// Whether a wait of that long sleeps in Qt's loop, as it does unless an idle handler may take it or an
/// injected clock passes it at once.
bool waitSleepsInQt(std::optional<int> timeoutMs);
/// Sleeps until Qt has handled something or the time is over, for real even on an injected clock, and tells
/// no idle handler: for waits on Qt's own work, such as a transfer.
void waitForQtEvent(int timeoutMs);
/// Counts the times in a row that the program found no input, for the idle handler.
void notePoll(bool found);
/// Sends an event to one of Qt's objects, and throws what the application threw meanwhile.
void sendToQt(QObject* receiver, QEvent& event);
void installInputFilter();
/// The file chooser that takes input. It is not modal in Qt's sense, so that our dialogs can open over it.
QWidget* openQtChooser();
/// The widget of Qt's own that has the keyboard: an open menu or list, a chooser, a selected menu bar.
QWidget* qtKeyboardOwner();

}  // namespace loom
