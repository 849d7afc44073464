#pragma once

// What icons need from the higher folders, which know the formats inside properties and records.

#include <functional>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/icon_titles.h"
#include "storage/references/icon_reference.h"

namespace loom {

/// A variable or function that compiled code uses.
struct ExpressionUse {
    bool isFunction = false;
    uint16_t number = 0;
    uint16_t qualifier = 0;  ///< The number of the icon after a variable's '@', or 0.
};

/// Implemented by the calculation language.
class IconCodeHost {
public:
    virtual ~IconCodeHost() = default;

    /// Offers every use in `code` and stores what `visit` changes. False when `visit` returned false.
    virtual bool forEachUse(ByteSpan code, const std::function<bool(ExpressionUse&)>& visit) = 0;
    /// The source text of code that `icon` holds.
    virtual std::string sourceText(IconId icon, ByteView code) = 0;
    /// Compiles the condition of a Conditional response.
    virtual Result<Bytes, TitleError> compileCondition(IconId icon, std::string_view text) = 0;
    /// For `iconCopyTo`: gives `to` the icon variables that `from` has.
    virtual Error copyIconVariables(IconId from, IconId to) = 0;
};

/// Implemented by the text objects.
class IconTextHost {
public:
    virtual ~IconTextHost() = default;

    /// May change the reference, and returns false to stop.
    using Visitor = std::function<bool(IconReference&)>;

    /// These offer every reference in a packed text, or in the texts of a picture, and store what `visit`
    /// changes. False when `visit` stopped them or the bytes cannot be parsed.
    virtual bool forEachTextReference(IconId holder, Bytes& packedText, const Visitor& visit) = 0;
    virtual bool forEachPictureReference(IconId holder, Bytes& picture, const Visitor& visit) = 0;
    /// The names of the text styles whose hyperlink is this child of icon 3.
    virtual std::string styleNamesUsing(IconId navigate) = 0;
};

/// Implemented by the font map. Without it no character map is in use.
class IconCharacterMap {
public:
    virtual ~IconCharacterMap() = default;

    enum class Use : uint8_t {
        Titles,
        Calculations,       ///< Their comments, and the descriptions of variables.
        CalculationValues,  ///< Their string literals, and the initial values of variables.
        Keywords,
    };

    virtual bool inUse() = 0;
    virtual bool appliesTo(Use use) = 0;
    /// Translates text of the other platform in place.
    virtual void translate(std::string& text) = 0;
};

/// Implemented by the picture streams.
class IconPictureHost {
public:
    virtual ~IconPictureHost() = default;

    /// Deletes the bitmap and sprite records that a picture of `file` refers to.
    virtual void releaseRecords(FileIndex file, ByteView picture) = 0;
    /// The stored size of those records.
    virtual size_t recordBytes(FileIndex file, ByteView picture) = 0;
    /// For `iconCopyContent`: copies the bitmap records (`PigOpcode::BitmapInRecord`, `recordCopy`) and media
    /// elements (`PigOpcode::Sprite`) of `picture` from one icon's file to the other's and makes the picture
    /// name the copies; with `mapColors` it also maps the bitmaps' colours (`PigOpcode::PaletteMap`,
    /// `PigOpcode::ColorTable`). A failure leaves no copied record behind.
    virtual Error copyRecords(IconId from, IconId to, Bytes& picture, bool mapColors) = 0;
    /// For `iconCopyTo`: converts the frames of an internal movie that was just copied to `to`.
    virtual Error convertMovieFrames(IconId from, IconId to) = 0;
};

/// Implemented once for custom cursors and once for buttons, which responses use by number.
class IconResourceHost {
public:
    virtual ~IconResourceHost() = default;

    /// For `iconCopyTo`: makes what `from` uses available to `to` in its own file.
    virtual bool copyUse(IconId from, IconId to) = 0;
    /// For `iconDelete`.
    virtual void releaseUse(IconId icon) = 0;
};

/// Implemented by the presentation engine.
class IconDependencyHost {
public:
    virtual ~IconDependencyHost() = default;

    /// The dependency list of an expression (`exExprDependencies`); empty when it has none.
    virtual Result<Bytes, TitleError> dependenciesOf(IconId icon, ByteView code) = 0;
};

/// The higher folders set their members at start-up.
struct IconHosts {
    IconCodeHost* code = nullptr;
    IconTextHost* text = nullptr;
    IconCharacterMap* characterMap = nullptr;
    IconPictureHost* pictures = nullptr;
    IconResourceHost* cursors = nullptr;
    IconResourceHost* buttons = nullptr;
    IconDependencyHost* dependencies = nullptr;
};

IconHosts& iconHosts();

/// Null unless a character map is in use.
IconCharacterMap* activeCharacterMap();

/// Told of what windows and the running piece must follow. Any number may listen.
class IconObserver {
public:
    virtual ~IconObserver() = default;

    /// From `iconChanged`, for an icon under a library's root: refresh the library window.
    virtual void libraryIconChanged(IconId) {}
    /// From `titleSet`, for an icon of a piece: the engine's `AuthoringChange::Kind::TitleChanged`.
    virtual void titleChanged(IconId) {}
    /// `titleRefreshWindows`: update the captions that show the title, and tell the dialogs
    /// (`DlgEventCode::IconTitleChanged`).
    virtual void titleNeedsShowing(IconId) {}
    /// From `titleUpdateExpressionFlag`: redraw the response's branch area.
    virtual void matchAnyTextChanged(IconId) {}
    /// From `iconDropData`, before the data of a Sound or an internal Movie goes: stop playing it.
    virtual void mediaDataGoing(IconId) {}
    /// From `iconDelete`, before the icon goes: forget what is kept for it, since its number may be given to
    /// a new icon.
    virtual void iconDeleting(IconId) {}
    /// From `iconCopyTo`, before the icon is read: store what is kept for it only in memory, so that the copy
    /// has it too. A failure stops the copy, which would otherwise get what was stored before.
    virtual Error iconCopying(IconId) { return Error::None; }
    /// From `libInvalidateLink` and `libRelinkAll`: redraw an icon whose link was made or broken.
    virtual void linkStateChanged(IconId) {}
    /// When a library icon gets or loses its linked mark: redraw the row of a library icon whose linked mark
    /// may have changed.
    virtual void linkedMarkChanged(IconId) {}
};

/// An observer must live until it is removed. Adding one twice adds it once.
void addIconObserver(IconObserver& observer);
void removeIconObserver(IconObserver& observer);
void notifyIconObservers(void (IconObserver::*event)(IconId), IconId icon);
/// Tells each observer that `icon` is about to be copied; the first failure is returned.
Error notifyIconCopying(IconId icon);

}  // namespace loom
