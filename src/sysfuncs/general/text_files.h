#pragma once

// The files that scripts name. Their lines end with CR LF on disk and with CR in a script's texts.

#include <string>
#include <string_view>

#include "core/files/file_ref.h"

namespace loom {

/// A name without a folder lies in the records folder of the running piece. `Error::BadFileName` for one
/// that is too long or that its volume cannot hold.
Result<FileRef> scriptFileRef(std::string_view name);

/// Whether the name is a URL of a scheme that scripts may read.
bool isReadableUrl(std::string_view name);

struct ScriptFileText {
    std::string text;
    bool isCut = false;  ///< The file is longer than a script's text can be.
};

/// Reads the file or URL of that name.
Result<ScriptFileText> readScriptText(std::string_view name);

/// Reads the URL, giving up without a question once `timeoutMs` have passed; 0 waits as long as the user
/// wants to.
Result<ScriptFileText> readUrlText(std::string_view url, uint32_t timeoutMs);

/// Sends the text to the URL and gives what came back. `Error::ReadFailed` when the post failed or
/// `timeoutMs` passed (0: none).
Result<std::string> postUrlText(std::string_view url, std::string_view data, uint32_t timeoutMs = 0);

/// The old contents stay unless the new ones have been written whole. Creates the folders that are missing.
Error writeScriptText(const FileRef& file, std::string_view text);

/// Creates a file that is missing, but not its folders.
Error appendScriptText(const FileRef& file, std::string_view text);

}  // namespace loom
