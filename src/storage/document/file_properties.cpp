/*
 * Reads and writes the current course's settings by way of one constant table, whose rows say how
 * each property is stored. A script's symbol is matched against the coded name lists to find a
 * row, and `filePropGet` or `filePropSet` then branches on the row's kind. Most values live in the
 * settings and properties of the course's top icon. Colours and window sizes also involve the
 * `FilePropertyHost`, and some of them cannot be read or set without it. The name lists are loaded
 * by a row's position, so table and string list must stay in step.
 */
#include "storage/document/file_properties.h"

#include "core/text/string_table.h"
#include "storage/document/host.h"
#include "storage/document/presentation_sizes.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {

// Flags and choices use `selector`, texts and colours use `tag`; the window size and the icon
// count need neither, as their kind alone picks the code.
struct FileProperty {
    enum class Kind : uint8_t { Flag, TitleBar, TaskBar, Choice, WindowSize, Text, Color, IconCount };

    Kind kind;
    IconSelector selector{0};
    PropertyTag tag = PropertyTag::None;
};

namespace {

using Kind = FileProperty::Kind;
using MaybeValue = std::optional<FilePropertyValue>;

/// A coded list for each property, in the order of the table.
constexpr int kFilePropertyStrings = 11888;
// Marks the entry that names the property itself, in the same list as the names of its values.
constexpr int kPropertyNameCode = 99;

constexpr IconId kCourseIcon = topIcon(kCourseFile);

// The position of a row is the index of its name list: the window size, for example, is row 17. A
// row inserted or moved here needs the same change in the string list.
constexpr FileProperty kProperties[] = {
    {Kind::Flag, sel::kCenterOnScreen},
    {Kind::TitleBar, sel::kTitleBar},
    {Kind::Flag, sel::kMenuBar},
    {Kind::TaskBar, sel::kTaskBar},
    {Kind::Flag, sel::kOverlayMenu},
    {Kind::Flag, sel::kMatchWindowColor},
    {Kind::Flag, sel::kStandardAppearance},
    {Kind::Flag, sel::kWindows31Metrics},
    {Kind::Flag, sel::kDesktopPattern},
    {Kind::Flag, sel::kTrackAllInteractions},
    {Kind::Flag, sel::kTrackScore},
    {Kind::Flag, sel::kTrackTime},
    {Kind::Flag, sel::kTrackTimeout},
    {Kind::Flag, sel::kLogoutUponExit},
    {Kind::Choice, sel::kResumeOnReturn},
    {Kind::Choice, sel::kUncPaths},
    {Kind::Choice, sel::kLongFileNames},
    {Kind::WindowSize},
    {.kind = Kind::Text, .tag = PropertyTag::SearchPath},
    {.kind = Kind::Text, .tag = PropertyTag::ButtonLabel},
    {.kind = Kind::Color, .tag = PropertyTag::BackgroundColor},
    {.kind = Kind::Color, .tag = PropertyTag::ChromaKeyColor},
    {Kind::Choice, sel::kPackRuntime},
    {Kind::Flag, sel::kPackResolveLinksAtRuntime},
    {Kind::Flag, sel::kPackLibrariesInternally},
    {Kind::Flag, sel::kPackMediaInternally},
    {Kind::Flag, sel::kPackDefaultNames},
    {Kind::IconCount},
    {.kind = Kind::Text, .tag = PropertyTag::CourseGuid},
};

// This must refer to the row itself, not a copy, because `namesOf` subtracts the table's address
// from it.
constexpr const FileProperty& kWindowSizeProperty =
    *std::ranges::find(kProperties, Kind::WindowSize, &FileProperty::kind);

/// The codes in the list of names of the window size.
enum WindowSizeCode {
    kFixedCode = 0,
    kFullScreenCode = 1,
    kVariableCode = 2,
    // The last two codes name the keys of the property list, not window types, so `setWindowSize`
    // refuses them.
    kTypeKeyCode = 3,
    kSizeKeyCode = 4
};

// ---- Names

std::vector<CodedName> namesOf(const FileProperty& property) {
    return strCodeListEntries(strLoadText(kFilePropertyStrings, &property - kProperties));
}

SymbolId symbolOf(const FileProperty& property, int code) {
    for (const CodedName& entry : namesOf(property)) {
        if (entry.code == code) return symIntern(entry.name);
    }
    return SymbolId::None;
}

// A symbol of `None` matches no entry, whatever the lookup gives for a name. The first match wins.
std::optional<int> codeOf(const FileProperty& property, SymbolId symbol) {
    for (const CodedName& entry : namesOf(property)) {
        if (symbol != SymbolId::None && symLookup(entry.name) == symbol) return entry.code;
    }
    return std::nullopt;
}

FilePropertyHost* screenHost() { return documentHosts().properties; }

// ---- The window size

MaybeValue getWindowSize() {
    const PresentationSize key = iconGetInfo(kCourseIcon, sel::kPresentationSize);
    const auto value = [](int code, Size size) {
        return WindowSizeValue{symbolOf(kWindowSizeProperty, code), size};
    };
    // A fixed size follows from the stored key alone; the other two have to be asked of the host,
    // and without it there is no value.
    if (const std::optional<Size> fixed = fixedPresentationSize(key)) return value(kFixedCode, *fixed);
    FilePropertyHost* host = screenHost();
    if (host && key == PresentationSize::FullScreen) return value(kFullScreenCode, host->screenSize());
    if (host && key == PresentationSize::Variable) return value(kVariableCode, host->presentationSize());
    return std::nullopt;
}

/// Keeps the stored corner as far as the window then still lies on the screen.
bool storeWindowBounds(Size size, Size screen) {
    // With a screen 1024 wide and a window 640 wide, a stored x of 500 becomes 384, the last
    // position that fits. The size must not exceed the screen, since `std::clamp` needs an upper
    // bound no lower than its lower one.
    const Point corner = ByteReader(iconPropView(kCourseIcon, PropertyTag::PresentationBounds)).point16();
    ByteWriter bounds;
    bounds.i16(std::clamp(corner.x, 0, screen.width - size.width))
        .i16(std::clamp(corner.y, 0, screen.height - size.height));
    bounds.i16(size.width).i16(size.height);
    return !failed(iconPropSet(kCourseIcon, PropertyTag::PresentationBounds, bounds.view()));
}

bool chooseWindowSize(PresentationSize key) {
    // The key is stored before the presentation reopens, and stays stored when there is no host to
    // reopen it.
    iconSetInfo(kCourseIcon, sel::kPresentationSize, key);
    if (documentHosts().properties) documentHosts().properties->reopenPresentation();
    return true;
}

bool setVariableWindowSize(std::optional<Size> wanted) {
    if (!wanted) return chooseWindowSize(PresentationSize::Variable);
    FilePropertyHost* host = screenHost();
    if (!host) return false;
    const Size screen = host->screenSize();
    // On a screen of 1024 by 768, a wish for 2000 by 600 becomes 1024 by 600.
    const Size size{std::clamp(wanted->width, 0, screen.width), std::clamp(wanted->height, 0, screen.height)};
    // The bounds are stored here only when the host did not resize a presentation. If both ways
    // fail, the key keeps its old value.
    if (!host->resizePresentation(size) && !storeWindowBounds(host->storedPresentationSize(size), screen))
        return false;
    iconSetInfo(kCourseIcon, sel::kPresentationSize, PresentationSize::Variable);
    return true;
}

bool setWindowSize(const WindowSizeValue& value) {
    const std::optional<int> code = codeOf(kWindowSizeProperty, value.type);
    // A fixed type without a size is refused. An unknown type has no code, equals none of the
    // three and ends as false too.
    if (code == kFixedCode) return value.size && chooseWindowSize(presentationSizeFor(*value.size));
    if (code == kFullScreenCode) return chooseWindowSize(PresentationSize::FullScreen);
    return code == kVariableCode && setVariableWindowSize(value.size);
}

// ---- The other kinds

MaybeValue getChoice(const FileProperty& property) {
    const SymbolId symbol = symbolOf(property, iconGetSetting(kCourseIcon, property.selector));
    return symbol == SymbolId::None ? MaybeValue() : symbol;
}

bool setChoice(const FileProperty& property, SymbolId symbol) {
    const std::optional<int> code = codeOf(property, symbol);
    // The property's own name is in the list as well, and without this test it would be stored as
    // a value.
    if (!code || code == kPropertyNameCode) return false;
    iconSetSetting(kCourseIcon, property.selector, *code);
    return true;
}

MaybeValue getColor(PropertyTag tag) {
    FilePropertyHost* host = screenHost();
    if (!host) return std::nullopt;
    return int32_t(
        (tag == PropertyTag::BackgroundColor ? host->backgroundColor() : host->chromaKeyColor()).value);
}

bool setColor(PropertyTag tag, int32_t color) {
    FilePropertyHost* host = screenHost();
    // What is stored is the host's nearest colour, so a later read need not return the number that
    // was set.
    if (!host || failed(iconPropSetLong(kCourseIcon, tag, host->nearestColor({uint32_t(color)}).value)))
        return false;
    if (tag == PropertyTag::BackgroundColor) host->backgroundChanged();
    return true;
}

/// A window with a task bar entry needs its title bar.
bool setFlag(const FileProperty& property, bool on) {
    // The two flags are kept consistent from both sides: the title bar cannot go while the task
    // bar entry is on, and turning that entry on brings the title bar back.
    if (property.kind == Kind::TitleBar && !on && iconGetInfo(kCourseIcon, sel::kTaskBar)) return false;
    iconSetSetting(kCourseIcon, property.selector, on);
    if (property.kind == Kind::TaskBar && on) iconSetInfo(kCourseIcon, sel::kTitleBar, true);
    return true;
}

}  // namespace

// `codeOf` looks names up without interning them, so this has to run before properties are
// searched or set by symbol.
void filePropsBuild() {
    for (const FileProperty& property : kProperties) {
        for (const CodedName& entry : namesOf(property)) symIntern(entry.name);
    }
}

const FileProperty* filePropsFind(SymbolId name) {
    for (const FileProperty& property : kProperties) {
        // A symbol that names only a value gives another code, and the search goes on to the next
        // row.
        if (codeOf(property, name) == kPropertyNameCode) return &property;
    }
    return nullptr;
}

MaybeValue filePropGet(const FileProperty& property) {
    switch (property.kind) {
    case Kind::Flag:
    case Kind::TitleBar:
    case Kind::TaskBar: return int32_t(iconGetSetting(kCourseIcon, property.selector));
    case Kind::Choice: return getChoice(property);
    case Kind::WindowSize: return getWindowSize();
    case Kind::Text:
        // An unset text gives no value, which keeps it distinct from a text that is set but empty.
        return iconPropHas(kCourseIcon, property.tag) ? iconPropGetString(kCourseIcon, property.tag)
                                                      : MaybeValue();
    case Kind::Color: return getColor(property.tag);
    case Kind::IconCount: return int32_t(iconCount(kCourseFile));
    }
    return std::nullopt;
}

bool filePropSet(const FileProperty& property, const FilePropertyValue& value) {
    // At most one of these pointers is set. Each case tests its own before using it, so a value of
    // the wrong type gives false before anything is stored.
    const auto* number = std::get_if<int32_t>(&value);
    const auto* text = std::get_if<std::string>(&value);
    const auto* symbol = std::get_if<SymbolId>(&value);
    const auto* windowSize = std::get_if<WindowSizeValue>(&value);
    switch (property.kind) {
    case Kind::Flag:
    case Kind::TitleBar:
    // Any number but zero turns a flag on, so -1 counts as on.
    case Kind::TaskBar: return number && setFlag(property, *number != 0);
    case Kind::Choice: return symbol && setChoice(property, *symbol);
    case Kind::WindowSize: return windowSize && setWindowSize(*windowSize);
    case Kind::Text: return text && !failed(iconPropSetString(kCourseIcon, property.tag, *text));
    case Kind::Color: return number && setColor(property.tag, *number);
    // The count is derived from the file's icons and can only be read.
    case Kind::IconCount: return false;
    }
    return false;
}

SymbolId windowSizeTypeKey() { return symbolOf(kWindowSizeProperty, kTypeKeyCode); }
SymbolId windowSizeSizeKey() { return symbolOf(kWindowSizeProperty, kSizeKeyCode); }

}  // namespace loom
