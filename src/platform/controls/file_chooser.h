#pragma once

// The Open and Save dialogs. Paths and file names here are the host's, in UTF-8; other texts are in the
// program's code page.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/control_spec.h"
#include "platform/drawing/bitmap.h"
#include "platform/windows/window_handle.h"

namespace loom {

struct FileTypeFilter {
    std::string description;
    std::vector<std::string> patterns;  ///< Such as "*.txt", in any letter case; "*.*" is every file.
};

enum class FileChooserNote {
    Opened,
    SelectionChanged,  ///< Another name was picked or typed.
    FolderChanged,
    TypeChanged,
    Command,    ///< An extra button was clicked, or the selection of an extra list changed.
    Accepting,  ///< The user has confirmed a name; answering false keeps the chooser open.
    Tick,       ///< See `setTickInterval`.
    Help,       ///< F1 asks for the chooser's help page.
    Closing,
};

struct FileChooserEvent {
    FileChooserNote note = FileChooserNote::Opened;
    int item = 0;  ///< Of a `Command`.
    /// Of an `Accepting`: the user pressed Enter in a field, rather than the OK button.
    bool byEnter = false;
};

/// An open chooser, as its hook and a test's responder see it.
class FileChooser {
public:
    virtual ~FileChooser() = default;

    virtual std::string folder() const = 0;
    /// The full path of what the name field holds; empty when that is empty.
    virtual std::string selectedPath() const = 0;
    /// A name, or a full path.
    virtual void setName(std::string_view name) = 0;
    /// The position of the selected filter, from 0.
    virtual int fileType() const = 0;
    virtual void setFileType(int position) = 0;
    /// Whether only an existing file can be confirmed.
    virtual void setMustExist(bool mustExist) = 0;
    /// Given to a name that has no extension, unless a file of just that name is being opened. No dot.
    virtual void setDefaultExtension(std::string_view extension) = 0;
    /// 0 stops the ticks.
    virtual void setTickInterval(int milliseconds) = 0;

    /// Does what the OK button does, or with `byEnter` what Enter in the name field does. False when the
    /// chooser stays open.
    virtual bool accept(bool byEnter = false) = 0;
    /// Closes it without any check, with `kOkItem`, `kCancelItem` or a result of the caller's own.
    virtual void end(int result) = 0;

    // The extra controls, by their ids: labels, pictures, buttons, check boxes, radio buttons and lists.

    virtual void click(int item) = 0;
    virtual bool isChecked(int item) const = 0;
    virtual void setChecked(int item, bool checked) = 0;
    virtual void setEnabled(int item, bool enabled) = 0;
    /// The chooser keeps room only for as much of the layout as shows.
    virtual void setVisible(int item, bool visible) = 0;
    virtual std::string text(int item) const = 0;
    virtual void setText(int item, std::string_view text) = 0;
    virtual Size itemSize(int item) const = 0;
    virtual void setPicture(int item, const Bitmap& picture) = 0;
    virtual void setEntries(int item, const std::vector<std::string>& entries) = 0;
    virtual std::vector<int> selectedEntries(int item) const = 0;

    /// Raises the chooser above every window and gives it the input, as when it opened behind another
    /// program's.
    virtual void bringToFront() {}

    /// The chooser drawn as it shows, also while a test's responder answers it unseen; empty when it has
    /// no picture of itself.
    virtual Bitmap snapshot() const { return {}; }
};

/// Only its answer to `Accepting` matters. It may show dialogs and message boxes.
using FileChooserHook = std::function<bool(FileChooser&, const FileChooserEvent&)>;

struct FileChooserSpec {
    Window owner;
    bool saving = false;  ///< Asks before replacing a file; otherwise the file must exist.
    /// Shows and chooses only folders: the one named, or else the one that shows.
    bool folders = false;
    std::string title;
    std::vector<FileTypeFilter> filters;
    std::string folder;  ///< The current folder when empty.
    std::string name;
    std::string defaultExtension;
    /// The number of a dialog layout with extra controls, shown below the files or, with `frame=side`,
    /// beside them; 0 for none. Its caption, if any, becomes that of the OK button.
    int extras = 0;
    FileChooserHook hook;
};

struct FileChoice {
    int result = kCancelItem;
    std::string path;    ///< As `selectedPath` at the end.
    std::string folder;  ///< The folder that was showing.
};

/// Shows the chooser, with all windows disabled, until it is closed.
FileChoice runFileChooser(const FileChooserSpec& spec);
/// Whether a chooser is open, shown or answered by a test's responder.
bool isFileChooserOpen();

/// Told of every chooser as it shows, before the user answers it. Returns the previous watcher.
using FileChooserWatcher = std::function<void(FileChooser&)>;
FileChooserWatcher setFileChooserWatcher(FileChooserWatcher watcher);

/// For tests: while one is set, choosers are not shown; it plays the user once the hook has seen `Opened`
/// (`chooser.setName(path); chooser.accept();`). A chooser that it leaves open is cancelled. Returns the
/// previous responder.
using FileChooserResponder = std::function<void(FileChooser&, const FileChooserSpec&)>;
FileChooserResponder setFileChooserResponder(FileChooserResponder responder);

}  // namespace loom
