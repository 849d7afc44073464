// Which keys and buttons are down: at this moment, and when the message last taken happened.

#include <time.h>

#include <bitset>
#include <chrono>

#include "platform/qt/input_queue.h"
#include "platform/system/clock.h"

namespace loom {
namespace {

constexpr auto kBreakLookInterval = std::chrono::milliseconds(5);
/// A break that nobody asked about for this long must not stop something that starts later.
constexpr uint64_t kBreakMemoryMs = 500;

constexpr std::pair<KeyModifier, VirtualKey> kModifierKeys[] = {{KeyModifier::Shift, VirtualKey::Shift},
                                                                {KeyModifier::Control, VirtualKey::Control},
                                                                {KeyModifier::Alt, VirtualKey::Alt}};
constexpr std::pair<MouseKey, VirtualKey> kMouseKeys[] = {{MouseKey::Left, VirtualKey::LeftButton},
                                                          {MouseKey::Right, VirtualKey::RightButton},
                                                          {MouseKey::Middle, VirtualKey::MiddleButton},
                                                          {MouseKey::Shift, VirtualKey::Shift},
                                                          {MouseKey::Control, VirtualKey::Control}};

using KeySet = std::bitset<256>;

struct KeyState {
    KeySet live;
    KeySet taken;
    KeySet toggled;
    VirtualKey lastPressed = VirtualKey::None;
    std::optional<uint64_t> breakStruck;
    std::chrono::nanoseconds lastBreakLook{};
} state;

/// The time a look for Break is measured by. Scripts ask for it after every few steps, so it is read from the
/// clock that the kernel updates at each tick, a fraction of the cost of the precise one and precise
/// enough for a look every few milliseconds.
std::chrono::nanoseconds breakLookTime() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

template <typename E, size_t N>
Flags<E> flagsOf(const KeySet& keys, const std::pair<E, VirtualKey> (&table)[N]) {
    Flags<E> flags;
    for (const auto& [flag, key] : table) flags.set(flag, keys[raw(key)]);
    return flags;
}

template <typename E, size_t N>
void setFlags(KeySet& keys, Flags<E> flags, const std::pair<E, VirtualKey> (&table)[N]) {
    for (const auto& [flag, key] : table) keys[raw(key)] = flags.has(flag);
}

}  // namespace

bool isLiveKeyDown(VirtualKey key) { return state.live[raw(key)]; }
KeyModifiers liveModifiers() { return flagsOf(state.live, kModifierKeys); }
MouseKeys liveMouseKeys() { return flagsOf(state.live, kMouseKeys); }
void setLiveModifiers(KeyModifiers modifiers) { setFlags(state.live, modifiers, kModifierKeys); }
void setKeyToggled(VirtualKey key, bool on) { state.toggled[raw(key)] = on; }

void setLiveKey(VirtualKey key, bool down) {
    if (down && !isLiveKeyDown(key)) state.toggled.flip(raw(key));
    if (down && key == VirtualKey::Cancel) state.breakStruck = tickCount64();
    // Without Ctrl, which may be let go first, the key of Break comes up as Pause.
    if (!down && key == VirtualKey::Pause) state.live[raw(VirtualKey::Cancel)] = false;
    state.live[raw(key)] = down;
}

void noteInputTaken(const RawInput& input) {
    setFlags(state.taken, input.mouseKeys, kMouseKeys);
    setFlags(state.taken, input.modifiers, kModifierKeys);
    if (input.key == VirtualKey::None) return;
    state.taken[raw(input.key)] = input.down;
    if (input.down) state.lastPressed = input.key;
}

void catchUpKeyState() {
    state.taken = state.live;
    state.lastPressed = VirtualKey::None;
}

VirtualKey lastKeyPressed() { return state.lastPressed; }

void releaseAllKeys() {
    state.live.reset();
    state.breakStruck.reset();
    catchUpKeyState();
}

bool isKeyDown(VirtualKey key) { return state.taken[raw(key)]; }
KeyModifiers keyModifiers() { return flagsOf(state.taken, kModifierKeys); }
bool isKeyToggled(VirtualKey key) { return state.toggled[raw(key)]; }

bool isKeyDownNow(VirtualKey key) {
    pumpQt();
    notePoll(false);
    return isLiveKeyDown(key);
}

bool isBreakLookDue() {
    return state.breakStruck || isLiveKeyDown(VirtualKey::Cancel) ||
           breakLookTime() - state.lastBreakLook >= kBreakLookInterval;
}

bool isBreakPressed() {
    const std::chrono::nanoseconds now = breakLookTime();
    if (now - state.lastBreakLook >= kBreakLookInterval) {
        state.lastBreakLook = now;
        pumpQt();
    }
    const std::optional<uint64_t> struck = std::exchange(state.breakStruck, std::nullopt);
    return isLiveKeyDown(VirtualKey::Cancel) || (struck && tickCount64() - *struck <= kBreakMemoryMs);
}

}  // namespace loom
