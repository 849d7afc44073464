#pragma once

// The loaded models, which the Paste Model menu offers. The list is kept in the settings file.

#include <string>
#include <vector>

#include "core/files/file_ref.h"

namespace loom {

struct LoadedModel {
    std::string path;  ///< No two models have the same; paths compare without case.
    std::string name;

    friend bool operator==(const LoadedModel&, const LoadedModel&) = default;
};

/// Reads the list from the settings. The first time it also takes in the program's templates.
void modelsInit();
void modelsFree();

/// Sorted by name.
const std::vector<LoadedModel>& modelsLoaded();

/// Whether the limit on loaded models allows one more.
bool modelsHaveRoom();

/// Enters a model, or renames the one with that path. False when the author was told why it cannot be read.
bool modelsAddFile(const FileRef& file);

/// Enters the models in a folder and below it that are not loaded yet, without any alert. False when the
/// folder cannot be searched.
bool modelsScanFolder(const FileRef& folder);

void modelsUnload(std::string_view path);

/// `modelsAddFile` does this itself; call it after scanning or unloading.
bool modelsWriteSettings();

}  // namespace loom
