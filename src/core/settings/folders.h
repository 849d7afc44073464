#pragma once

// The program's standard folders, each as a reference without a name.

#include <string>

#include "core/files/file_ref.h"

namespace loom {

/// The folder of the program's own file. Nothing is written there.
std::string moduleFolder(bool withBackslash = true);
FileRef moduleFolderRef();

/// The user's settings folder, which stands where other systems have their Windows folder.
FileRef windowsFolderRef();

/// The folder of the system's shared libraries.
FileRef systemFolderRef();

/// The user's folder for the data of all programs, or with `withProduct` this program's part of it.
FileRef appDataFolderRef(bool withProduct);

}  // namespace loom
