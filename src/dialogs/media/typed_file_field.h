#pragma once

// The File field of a media icon's dialog: a path or expression that the author types takes effect when they
// leave the field having changed it, or when the dialog needs it before going on.

#include <optional>
#include <string>
#include <string_view>

#include "components/media/media_link.h"
#include "core/ids.h"
#include "core/text/quoting.h"
#include "platform/system/paths.h"
#include "storage/icons/property_tags.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {

/// A text typed into the field with this in front is an expression; any other text is a path.
inline constexpr char kFileExpressionMark = kMediaLinkExpressionMark;

/// The source of the code that a text typed into the field stands for: the expression after the mark, or
/// the path as a string, in the program's form whichever form it was typed in.
inline std::string typedFileSource(std::string_view typed) {
    if (typed.starts_with(kFileExpressionMark)) return std::string(typed.substr(1));
    return strQuote(pathFromField(typed));
}

/// Whether a text typed into the field can be stored: a path always can; an expression's fault is explained
/// to the author, who may mend it there and then, and marked in the field after the mark.
bool typedFileCompiles(Window dialog, int item, IconId icon, std::string_view typed);

/// What the storage label beside the field says: a medium played from its own file is external; one kept in
/// the piece is the library's when the icon is linked from a library, else internal.
inline std::string_view mediaStorageText(bool external, bool libraryLinked) {
    return external ? "External" : libraryLinked ? "Library" : "Internal";
}

/// What the field shows of an expression that names the file.
inline std::string shownFileExpression(std::string_view source) {
    return kFileExpressionMark + std::string(source);
}

class TypedFileField {
public:
    /// Shows a text that the dialog put there, which counts as nothing typed.
    void show(Window dialog, int item, std::string_view text) {
        showing_ = true;
        dlgSetItemText(dialog, item, text);
        showing_ = false;
        typed_ = false;
        refused_ = false;
    }

    /// Whether the author typed something that has not taken effect yet, also when it was refused and the
    /// focus has come back to the field since.
    bool typed() const { return typed_ || refused_; }
    /// What was typed is being applied; called first, so that an alert taking the focus does not apply it
    /// again.
    void settle() {
        typed_ = false;
        refused_ = false;
    }
    /// What was typed could not take effect: it stays to be applied, so that OK refuses it again rather than
    /// closing without it.
    void refuse() { refused_ = true; }

    /// Follows the field's commands; true when the author leaves it having typed something.
    bool leftTyped(const DlgCommand& command) {
        if (command.kind == DlgCommandKind::Changed && !showing_) typed_ = true;
        if (command.kind == DlgCommandKind::GotFocus) typed_ = false;
        return command.kind == DlgCommandKind::LostFocus && typed_;
    }

    /// As `leftTyped`, and the focus went neither to OK, which applies what was typed by itself, nor to
    /// Cancel, which drops it.
    bool leftForApplying(const DlgCommand& command, Window dialog, const std::optional<ButtonWatch>& ok,
                         const std::optional<ButtonWatch>& cancel);

    /// Stores what was typed as the expression at `tag` of `icon`. An expression's fault is explained there
    /// and then; a store that fails is told, and the field keeps the focus with its text selected. Either
    /// way what was typed is refused.
    bool store(Window dialog, int item, IconId icon, PropertyTag tag, std::string_view typed);

private:
    bool showing_ = false;
    bool typed_ = false;
    bool refused_ = false;
};

}  // namespace loom
