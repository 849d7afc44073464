#pragma once

// Importer modules: the shared objects of the module folder that bring in what the program does not read
// itself, still media through "*.imp" modules and frame movies through "*.imm" ones. A list of them is
// loaded for one use and dropped after it, so that no module stays loaded between two operations; the files
// of one drop or one list are one use (`ImporterUse`).

#include <courseloom/importer.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/system/shared_library.h"

namespace loom {

struct ImportSource;  // import_kinds.h, which needs the modules' types

/// The twelve entry points, in the order in which they are bound.
struct ImporterEntries {
    ImporterGetInfoFn getInfo = nullptr;
    ImporterGetTypeFn getType = nullptr;
    ImporterGetErrorFn getError = nullptr;
    ImporterImportFileFn importFile = nullptr;
    ImporterImportHandFn importHand = nullptr;
    ImporterOpenMovieFn openMovie = nullptr;
    ImporterNextMovieFrameFn nextMovieFrame = nullptr;
    ImporterCloseMovieFn closeMovie = nullptr;
    ImporterStreamFn streamOpen = nullptr;
    ImporterStreamFn streamInfo = nullptr;
    ImporterStreamFn streamRead = nullptr;
    ImporterStreamFn streamClose = nullptr;
};

/// One file type of a module.
struct ImporterType {
    std::string extension;  ///< Up to three characters, as the module gave it ("rtf").
    std::string description;
};

/// A loaded module; copies share the loaded library.
struct ImporterModule {
    SharedLibrary library;
    uint32_t info = 0;
    std::vector<ImporterType> types;
    ImporterEntries entries;

    bool importsMovies() const { return entries.openMovie && entries.nextMovieFrame && entries.closeMovie; }
    uint8_t movieKind() const { return uint8_t(IMPORTER_INFO_MOVIE_KIND(info)); }
};

/// The module found last by the folder search stands first, and the first that takes a file wins.
using ImporterList = std::vector<ImporterModule>;

enum class ImporterPurpose : uint8_t {
    Still,  ///< "*.imp": pictures, metafiles and texts.
    Movie,  ///< "*.imm": movies frame by frame.
};

/// Loads every module of the purpose from the module folder that answers the version. A module that does
/// not load, binds nothing, has no `GetInfo` or another version is passed over, and so is a movie module
/// that lacks one of the three movie entries; one that names no types makes the whole list empty.
ImporterList impLoadImporters(ImporterPurpose purpose, uint32_t version = IMPORTER_INTERFACE_VERSION);
/// The same, telling a load that failed, by a module that names no types or a folder that cannot be
/// searched, from one that found no module: none for the first.
std::optional<ImporterList> impTryLoadImporters(ImporterPurpose purpose,
                                                uint32_t version = IMPORTER_INTERFACE_VERSION);
/// One operation over many files, such as a drop or the import of a list: while one lives, the modules of
/// each purpose are searched and loaded at the first call for them, and that list serves every later call
/// until the last use ends and frees it. Between two operations nothing stays loaded, so a module installed
/// in the meantime is found by the next. Uses may nest.
class ImporterUse {
public:
    ImporterUse();
    ~ImporterUse();
    ImporterUse(const ImporterUse&) = delete;
    ImporterUse& operator=(const ImporterUse&) = delete;
};

/// How many times the module folder was searched and its modules loaded, for tests.
size_t impFolderLoadsForTesting();

/// Whether the module folder holds a file that the purpose's pattern names, whether it loads or not.
bool impModuleFilesExist(ImporterPurpose purpose);

/// Fills the entries from the library's exports; the number found.
int impBindEntries(const SharedLibrary& library, ImporterEntries& entries);

/// The module's type of the extension (without its dot), by the first four characters without regard to case;
/// none for an empty extension.
const ImporterType* impTypeOf(const ImporterModule& module, std::string_view extension);

/// The first module that takes the file's extension, without regard to case; none for a file without one.
const ImporterModule* impFindImporter(const ImporterList& list, const FileRef& file);
/// The same for an extension without its dot.
const ImporterModule* impFindImporter(const ImporterList& list, std::string_view extension);

/// The file-type filter of a list, "Description|*.ext;*.ext|...", its types grouped by description in the
/// order of their descriptions, at most `size` bytes, with "All files|*.*|" after them when asked.
std::string impBuildFilter(const ImporterList& list, size_t size, bool withAllFiles);
/// The last entry of an open dialog's filter, "All files|*.*|".
std::string impAllFilesFilter();

struct FilterPattern {
    std::string text;  ///< "Title|*.a;*.b|"
    int count = 0;
    bool complete = true;  ///< False when a pattern did not fit into the size.
};

/// One entry that joins every pattern of a filter under the title.
FilterPattern impFilterToPattern(std::string_view filter, std::string_view title, size_t size);

/// Whether "*." and the file's extension in lower case stand in the patterns, followed by "|" or ";".
bool impExtensionMatches(const FileRef& file, std::string_view patterns);
bool impExtensionMatches(std::string_view extension, std::string_view patterns);

/// What the module's callback operations do with the text being imported. The text import of display icons
/// fills it in; without one, a module can open no text and a whole file cannot be placed.
struct TextSinkCall {
    IconId target;
    uint16_t operation = 0;  ///< Of `ImporterTextOperation`.
    intptr_t a = 0;
    intptr_t b = 0;
    bool bracesAreExpressions = false;
};

class ImportTextSink {
public:
    virtual ~ImportTextSink() = default;
    /// One operation on the target icon's text. `placed` is set once the host has imported the whole file.
    virtual intptr_t operate(const TextSinkCall& call, bool& placed) = 0;
    /// After the module has returned: what it left open goes.
    virtual void finish() {}
    /// The text being built, which the module sees as an opaque pointer; null while none is open.
    virtual void* openText() { return nullptr; }
};

/// Installed by the text import at start-up; null removes it.
void impSetTextSink(ImportTextSink* sink);

/// How `impImportFile` is asked.
struct ImportRequest {
    IconId target;
    bool reportFailures = false;  ///< Show the alert for a file that could not be read.
    /// The host reads the file as a document and places it when the module asks: not while it takes a
    /// picture from the module, which has nowhere to place a document.
    bool placesFiles = true;
};

struct ImportAnswer {
    int32_t result = IMPORTER_OK;  ///< The module's code, or IMPORTER_NO_IMPORTER.
    bool placed = false;           ///< The module had the host place the whole file.
    bool told = false;             ///< The failure has been told by the import alert.
};

/// Imports a still file through the module that takes its extension. Shows the import alert for a file
/// that no module takes and for a read failure when asked, and always for wrong contents and full memory.
ImportAnswer impImportFile(const ImporterList& list, const FileRef& file, ImportOutput& output,
                           const ImportRequest& request);
/// The same through the module that the import found to take the file, `source.module`, which may be none.
ImportAnswer impImportFile(const ImportSource& source, ImportOutput& output, const ImportRequest& request);

/// Tells by the import alert, with the module's code as the message, a failure that `impImportFile` leaves
/// to its caller: a full disk, a file that the module cannot open, a bad argument, a picture that it could
/// not make, an image that it cannot interpret (without the advice of a 'Paste as Bitmap' that the import
/// does not offer). Whether it was told.
bool impTellModuleFailure(const ImportSource& source, int32_t result);

/// The module's code of the last failure that the import alert told, which this forgets; none when none was
/// told since it was last asked.
std::optional<int32_t> impTakeToldFailure();

/// The bytes of the picture that a module handed back; none when it gave none, or more than its block from
/// `courseloom_importer_allocate` holds, or an address outside that cannot be read as far as it says.
std::optional<Bytes> impOutputPicture(const ImportOutput& output);

/// Frees the picture that a module handed back, when it took it from `courseloom_importer_allocate`.
void impFreeOutput(ImportOutput& output);

/// The program's error for a module's result.
Error impErrorToCode(int32_t importerResult);

}  // namespace loom
