#pragma once

// Single-line and multi-line edits. Their text is the window's text. A multi-line edit accepts any line
// ends and gives CR LF; positions are byte offsets into the text that it gives.

#include <climits>
#include <string_view>

#include "platform/windows/window_handle.h"

namespace loom {

struct EditRange {
    int start = 0;
    int end = 0;

    bool empty() const { return start == end; }
    friend bool operator==(EditRange, EditRange) = default;
};

/// A position past the end stands for the end, and so does a negative one.
inline constexpr int kEndOfEditText = INT_MAX;
inline constexpr EditRange kWholeEditText{0, kEndOfEditText};

bool isEditControl(Window window);

/// `start` is never after `end`.
EditRange editSelection(Window edit);
/// Puts the caret at `range.end` and scrolls it into view.
void setEditSelection(Window edit, EditRange range);
/// As typing does, but whatever the limit and also when the edit is read-only.
void replaceEditSelection(Window edit, std::string_view text);

/// How many bytes the user may enter; 0 for no limit. A longer text can still be set.
void setEditLimit(Window edit, int bytes);

void setEditReadOnly(Window edit, bool readOnly);
bool isEditReadOnly(Window edit);

/// Whether the text has been edited since it was last set.
bool isEditModified(Window edit);
void setEditModified(Window edit, bool modified);

enum class EditAction { Undo, Cut, Copy, Paste, Clear, SelectAll };

bool canDoEditAction(Window edit, EditAction action);
void doEditAction(Window edit, EditAction action);

}  // namespace loom
