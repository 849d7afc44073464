#pragma once

// A button has eight states, and each state three parts: a graphic, a label and a sound. A state owns a part,
// borrows it from another state ("Same as"), or shows nothing. The label's text belongs to whoever shows it.

#include <array>
#include <optional>
#include <string>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/enums.h"

namespace loom {

enum class ButtonState : uint8_t {
    Up,
    Over,
    Down,
    Disabled,
    UpChecked,
    OverChecked,
    DownChecked,
    DisabledChecked
};
inline constexpr std::array kButtonStates = {
    ButtonState::Up,        ButtonState::Over,        ButtonState::Down,        ButtonState::Disabled,
    ButtonState::UpChecked, ButtonState::OverChecked, ButtonState::DownChecked, ButtonState::DisabledChecked};

constexpr bool isChecked(ButtonState state) { return state >= ButtonState::UpChecked; }
/// The checked or the unchecked twin of a state.
constexpr ButtonState withCheck(ButtonState state, bool checked) {
    constexpr int kTwinDistance = raw(ButtonState::UpChecked);
    return ButtonState(raw(state) % kTwinDistance + (checked ? kTwinDistance : 0));
}
constexpr bool isPressed(ButtonState state) { return withCheck(state, false) == ButtonState::Down; }
constexpr bool isDisabled(ButtonState state) { return withCheck(state, false) == ButtonState::Disabled; }

enum class ButtonPart : uint8_t { Graphic, Label, Sound };

enum class ButtonFlag : uint8_t {
    Imported = 0x01,    ///< The graphics are images in a picture record.
    Standard = 0x02,    ///< They are drawn in a `ButtonStyle`.
    Glyph = 0x04,       ///< They are the program's artwork.
    LabelSinks = 0x08,  ///< By a pixel, while the button is pressed.
    AutoCheck = 0x10,
    LabelBeside = 0x20,
    Transparent = 0x40,
    Irregular = 0x80,  ///< Some state does not cover the whole rectangle with an opaque image.
};

enum class ButtonStateFlag : uint8_t {
    BorrowsGraphic = 0x01,
    OwnsGraphic = 0x02,
    BorrowsSound = 0x04,
    OwnsSound = 0x08,
    BorrowsLabel = 0x10,
    OwnsLabel = 0x20,
    AntiAliased = 0x40,
};

enum class ButtonLabelAlign : uint8_t { Center = 0, Left = 1, Right = 2 };

struct ButtonStateEntry {
    Flags<ButtonStateFlag> flags;
    uint8_t band = 0;  ///< Its image's place in the strip.
    ButtonLabelAlign labelAlign = ButtonLabelAlign::Center;
    Rect labelRect;  ///< Without a width it is not placed yet.
    Point imageOffset;
    uint16_t labelStyle = 0;  ///< A text style of the button's file; 0 is its style for button labels.

    bool owns(ButtonPart part) const;
    bool borrows(ButtonPart part) const;
    void setOwns(ButtonPart part, bool on);
    void setBorrows(ButtonPart part, bool on);
};

inline constexpr size_t kButtonRecordSize = 154;

struct ButtonRecord {
    Flags<ButtonFlag> flags;
    uint8_t imageDepth = 0;
    Size size;  ///< Of one state's image.
    /// The picture record with the strip of images, the `ButtonStyle` or the glyph, as the flags say.
    uint16_t picture = 0;
    uint16_t soundRecord = 0;
    std::array<ButtonStateEntry, kButtonStates.size()> states{};

    ButtonStateEntry& operator[](ButtonState state) { return states[raw(state)]; }
    const ButtonStateEntry& operator[](ButtonState state) const { return states[raw(state)]; }
};

inline bool buttonHasCustomGraphic(const ButtonRecord& b) { return b.flags.has(ButtonFlag::Imported); }
inline bool buttonIsStandardStyle(const ButtonRecord& b) { return b.flags.has(ButtonFlag::Standard); }
inline bool buttonAutoCheck(const ButtonRecord& b) { return b.flags.has(ButtonFlag::AutoCheck); }
inline bool buttonIsIrregular(const ButtonRecord& b) { return b.flags.has(ButtonFlag::Irregular); }
inline bool buttonHasPictureRecord(const ButtonRecord& b) {
    return buttonHasCustomGraphic(b) && b.picture != 0;
}

/// For imported graphics: Up has nothing, and the other states borrow everything.
ButtonRecord buttonNewRecord();

/// What "Same as" refers to.
ButtonState buttonFallback(const ButtonRecord& button, ButtonState state, ButtonPart part);
/// The state whose part `state` shows, and whether that one has it.
ButtonState buttonStatePart(const ButtonRecord& button, ButtonState state, ButtonPart part);
bool buttonShows(const ButtonRecord& button, ButtonState state, ButtonPart part);

/// Where a band lies in the strip.
Rect buttonBandRect(Size imageSize, int band);
/// Moves the images and labels of all states so that the top-left-most one lies at (0, 0).
Point buttonOriginShift(const ButtonRecord& button);
void buttonUpdateIrregular(ButtonRecord& button);

inline constexpr size_t kButtonInfoSize = 168;
/// With its NUL.
inline constexpr size_t kButtonNameSize = 80;

/// What only the author needs.
struct ButtonInfo {
    struct State {
        Size imageSize;  ///< As it was imported.
        uint32_t soundChecksum = 0;
    };

    bool hidden = false;
    uint8_t nameCharset = 0;  ///< 0 for a name that needs no translation, otherwise a `TextPlatform`.
    int16_t useCount = 0;
    std::string name;  ///< As stored: see `buttonGetName`.
    uint32_t pictureChecksum = 0;
    std::array<State, kButtonStates.size()> states{};

    State& operator[](ButtonState state) { return states[raw(state)]; }
    const State& operator[](ButtonState state) const { return states[raw(state)]; }
};

/// In this platform's characters.
std::string buttonGetName(const ButtonInfo& info);
/// A long name is cut.
void buttonSetName(ButtonInfo& info, std::string_view name);

/// A button together with the file whose records and styles it names.
struct ButtonDefinition {
    FileIndex file = FileIndex::None;
    ButtonRecord record;
    ButtonInfo info;
};

// The stored forms. Reading gives nothing for another length.

Bytes buttonRecordToBytes(const ButtonRecord& button);
std::optional<ButtonRecord> buttonRecordFromBytes(ByteView stored);
Bytes buttonInfoToBytes(const ButtonInfo& info);
std::optional<ButtonInfo> buttonInfoFromBytes(ByteView stored);

}  // namespace loom
