#pragma once

// Everything a run remembers belongs to one of 24 runtime modules. The engine starts, saves, restores,
// pauses and ends a run by telling each of them in turn, and never reaches into their state.

#include <vector>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// The order in which the modules are told, and the tags of their descriptors in the state file.
enum class ModuleId : uint8_t {
    Kernel = 1,
    Session,
    Tasks,
    Tracking,
    Responses,
    Judging,
    RunTable,
    Branches,
    Variables,
    Sequence,
    HotKeys,
    Sprites,
    Window,
    MenuBar,
    Video,
    Sound,
    Scoring,
    Cursors,
    Clocks,
    FlowQueue,
    History,
    Hyperlinks,
    Miscellany,
    Selection,
};

/// What a module answers when the state it is given has the wrong size or values out of range. The piece
/// then starts afresh.
inline constexpr Error kUnusableState = Error::FileTooOld;

/// Something the author has changed in the course while there is a run.
struct AuthoringChange {
    enum class Kind : uint8_t {
        VariableCreated,
        VariableDeleted,
        IconsInserted,
        IconsRemoved,
        TitleChanged,
        PropertiesChanged,  ///< Those of the file.
        OptionsChanged,     ///< Those of one icon.
    };

    Kind kind{};
    IconId icon{};  ///< The icon inserted or changed, or the owner of the variable.
    VariableId variable{};
    /// The icons being removed, with all that lie within them. They still stand in the tree.
    std::vector<IconId> removed{};

    bool removes(IconId candidate) const;
};

/// A module's state is a descriptor of fixed size, and any larger blocks that it keeps in state records
/// whose numbers stand in the descriptor. It overrides only what concerns it.
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;

    /// Once, when the program starts.
    virtual void programStarted() {}

    /// Sets up the state of a new run. `coldStart`: no run was active before.
    virtual Error initialise(bool /*coldStart*/) { return Error::None; }

    /// 0 for a module that saves nothing; `save` and `restore` then need no override.
    virtual size_t descriptorSize() const { return 0; }
    /// Writes the state records, and exactly `descriptorSize` bytes. The run is paused.
    virtual Error save(ByteWriter& /*descriptor*/) { return Error::None; }
    /// Takes the place of `initialise` in a run that resumes, which is paused until all are restored. The
    /// descriptor's size has been checked, but it and the records come from a file: any value that is out
    /// of range is `kUnusableState`. `release` follows a failure.
    virtual Error restore(ByteReader& /*descriptor*/) { return Error::None; }

    /// The run ends: keep nothing. Must be harmless when the module holds nothing.
    virtual void release() {}
    /// The run is about to start again: as `release`, but also delete the state records.
    virtual void stop() { release(); }

    virtual void pause() {}
    virtual void resume() {}

    virtual void authoringChanged(const AuthoringChange&) {}

    // From the presentation window.

    /// Only while the run is not paused.
    virtual void windowActivated(bool /*active*/) {}
    /// For the first time since it was created.
    virtual void windowShown() {}
    virtual void windowDestroyed() {}
    virtual void windowMoved() {}
};

}  // namespace loom
