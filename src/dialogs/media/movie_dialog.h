#pragma once

// Inside this folder only: the Movie icon's Properties dialog. Its opening, closing and the movie shown
// while it is open are in movie_dialog.cpp, its play settings and mode in movie_dialog_settings.cpp, its
// import and file in movie_dialog_file.cpp.

#include <optional>
#include <string_view>

#include "dialogs/media/typed_file_field.h"
#include "dialogs/positioning/layout_page.h"
#include "dialogs/properties/list_choices.h"
#include "engine/objects/movie_object.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "storage/icons/data_records.h"
#include "toolkit/dialog/control_classes.h"

namespace loom::movie_dialog {

enum Item {
    kHeaderSizeItem = 11,
    kImportItem = 17,
    kStopItem,
    kPlayItem,
    kStepBackItem,
    kStepForwardItem,
    kFrameItem = 23,
    kFrameCountItem = 25,
    kConcurrencyItem = 51,
    kPlayModeItem = 53,
    kTimesItem,
    kUntilItem,
    kPerCycleItem,
    kNoValueItem,
    kRateItem = 59,
    kEveryFrameItem = 61,
    kStartFrameItem = 63,
    kEndFrameItem = 65,
    kFileItem = 68,
    kStorageItem = 70,
    kLayerItem = 72,
    kModeItem = 74,
    kPreventEraseItem = 76,
    kErasePreviousItem,
    kDirectToScreenItem,
    kAudioItem,
    kPaletteItem,
    kInteractivityItem,
};

/// The alert for a failure to make or remove the mattes.
void mattesFailed(int32_t result);
/// Digits with at most one decimal point.
bool isPlainNumber(std::string_view text);
/// Whether a plain number is more than `count`, however many digits it has.
bool plainNumberExceeds(std::string_view text, int32_t count);

class MovieDialog : public LayoutPageDialog {
public:
    MovieDialog();

private:
    IconId holder() const;
    MovieKind kind() const;
    ShownMovie* shown() const;
    /// What the driver of the shown driver movie says it has; nothing without one.
    XmoCaps driverCaps() const;
    /// Only a movie named by a file and shown in the presentation says what it can do; one named by an
    /// expression, or not yet shown, may still turn out to be of either kind.
    bool movieIsKnown() const;
    /// The count, the condition and the times a cycle print only for the way of playing that uses them.
    bool printsItem(IconId icon, const DlgItemDesc& item) const override;
    bool onCreate() override;
    void onLoad() override;
    void onFilled() override;
    void onCommand(const DlgCommand& command) override;
    void onChanged(const DlgCommand& command) override;
    bool onValidate(const DlgCommand& command) override;
    void onCancel() override;
    void onClosing(int item) override;
    /// After OK: the frames that the icon had at opening go when it holds others now, or none.
    void dropFormerFrames();
    /// After OK: a movie that has left Matted keeps no mattes.
    void removeMattes();
    /// The icons whose movies on the screen are this library icon's; none for an icon of the piece.
    std::vector<IconId> linkedOnScreen() const;
    void drawPicture(Dc dc, const Rect& inside) override;

    // ---- The movie in the presentation window

    /// Shows it afresh, held at its first frame, unless an expression names a file that is not there. Without
    /// `open` it only takes away what was shown.
    void showMovie(bool open = true);
    bool canShowMovie() const;
    /// A driver's movie takes a new sound or palette setting where it stands, playing on when it played.
    void reshowWhereItIs();
    int32_t frameCount() const;
    /// The piece is paused while the dialog is open, so the dialog moves a playing movie on itself.
    void advance();
    void showFrame();
    void pause();
    void play();
    /// One frame on or back, from the last round to the first.
    void step(int by);

    // ---- Settings

    void placePlayButtons();
    void offerPlayModes();
    void showPlayModeField();
    /// The options that the movie's kind has.
    void showState();
    /// An End Frame beyond the movie becomes its last frame; an expression stays.
    void clampEndFrame();
    /// Matted frames need mattes, which are made from the frames; those of a movie that leaves Matted
    /// stay for Cancel, and go after OK.
    void changeMode();
    bool hasMattes() const;
    bool recode(MovieMode mode, bool black);
    /// A new list has taken the place of `before`: the list the icon had when the dialog opened stays for
    /// Cancel, one made in the dialog goes at once.
    void replaced(const std::optional<ChunkList>& before);

    // ---- Importing and the file

    void importMovie();
    void importFile(const FileRef& file);
    /// A newly imported movie uses its palette and interactivity when its driver has them; frames have
    /// neither.
    void adoptDriverOptions();
    void loadFile();
    void fileCommand(const DlgCommand& command);
    /// A typed movie file that a driver plays becomes the icon's movie; any other text is kept as the
    /// file's expression.
    bool applyPath();
    /// Names the typed file, or the expression, in the icon; false when it is refused.
    bool storeTypedFile(const std::string& typed);

    ListChoices playModes_{*this, kPlayModeItem};
    std::optional<ChunkList> original_;  ///< The records of the movie the icon had when the dialog opened.
    /// Whether Cancel can give those back: they were kept, or the icon had none.
    bool canUndoImports_ = true;
    std::optional<ChunkList> imported_;  ///< Those made in the dialog last.
    int imports_ = 0;
    bool hadMattes_ = false;
    MovieMode modeBefore_ = MovieMode::Opaque;
    TypedFileField file_;
    std::optional<ButtonWatch> okWatch_;
    std::optional<ButtonWatch> cancelWatch_;
    int32_t lastFrame_ = -1;
    bool hadObject_ = false;  ///< The run showed the movie when the dialog opened.
};

}  // namespace loom::movie_dialog
