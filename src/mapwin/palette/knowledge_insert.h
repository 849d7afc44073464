#pragma once

// Putting a knowledge object into a flowline: its model is pasted at the paste hand, and the wizard of the
// knowledge-object icon that it brought is started.

#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "platform/windows/window.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

/// False when nothing was put in: no paste hand, or a model that could not be pasted.
bool koInsertObject(const std::string& modelPath);
/// The same at a point of a map window, where the paste hand goes first.
bool koDropObject(Window map, Point point, const std::string& modelPath);
/// Any model dropped at a point of a map window, as a knowledge object is: the paste that was performed, or
/// none when the point takes no icon or the model could not be pasted.
std::optional<EditOp> mapDropModel(Window map, Point point, const FileRef& model);

}  // namespace loom
