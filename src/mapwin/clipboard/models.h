// Saving icons as a model, pasting one, and the commands that keep the list of loaded models.
#pragma once

#include "core/files/file_ref.h"
#include "storage/models/model_file.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

/// Has `writeIcons` write a clip file, and puts that in the place of `file` only once it is complete.
Error modelsWriteFile(const FileRef& file, const ModelDescription& description,
                      const std::function<Error(const FileRef&)>& writeIcons);

/// Writes the selected icons of the topmost map or library window. A failure, which is not reported, leaves
/// the file as it was.
Error modelsWriteSelection(const FileRef& file, std::string_view name = {});

/// The operation `PasteModel`, whose `data` is the model's `FileRef`. It leaves in `secondIcon` the
/// knowledge object whose wizard is to start now, if any.
bool modelsPasteModel(EditOp& op);

/// Save in Model.
void modelsFolderSetup();
/// The same with a description, under which the model is also loaded.
void modelsSaveSelection();
/// Convert Model.
void modelsLoadCommand();
void modelsLoadDialog();
void modelsUnloadDialog();

}  // namespace loom
