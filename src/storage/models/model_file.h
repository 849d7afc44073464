#pragma once

// A model is a file of icons that can be pasted into any piece. The icon clipboard writes and pastes the
// icons; here is what the file says about itself. Each call opens it in `kClipFile` and closes it again.

#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "storage/icons/icon_types.h"

namespace loom {

inline constexpr size_t kMaxModelNameLength = 31;

/// What a palette shows of a model without reading its icons.
struct ModelSummary {
    bool severalIcons = false;
    IconType firstType = IconType::Free;
    int32_t picture = 0;  ///< The map's picture number for the first icon.
    uint32_t color = 0;   ///< Of the first icon on the flowline, as 0x00BBGGRR.

    friend bool operator==(const ModelSummary&, const ModelSummary&) = default;
};

struct ModelDescription {
    std::string name;
    ModelSummary summary;
    std::string text;  ///< The `PropertyTag::ModelDescription` of the first icon.
    /// The new file into which a model of an older generation was converted, to be used in its place.
    std::optional<FileRef> convertedTo;
};

/// Shows nothing, and leaves the table of libraries as it was.
Result<ModelDescription> modelsReadDescription(const FileRef& file);
/// The same, but a failure is explained to the author.
std::optional<ModelDescription> modelsOpenFile(const FileRef& file);
/// Tells the author why the model cannot be read.
void modelsReportUnreadable(const FileRef& file, Error error);
/// Tells the author the model's name, or why it cannot be read.
void modelsShowDescription(const FileRef& file);

/// Completes a model that the icon clipboard has just written. After a failure the file is deleted.
Error modelsWriteDescription(const FileRef& file, const ModelDescription& description);

}  // namespace loom
