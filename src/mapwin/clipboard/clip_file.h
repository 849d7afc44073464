// Icons travel as a clip file: a small course that holds copies of them, under its icon 1, and of the
// variables and text styles that they use. The copies still refer to things by the numbers of the file that
// they came from; the tables translate these. A model is the same thing on disk.
#pragma once

#include <map>

#include "core/files/file_ref.h"
#include "storage/libraries/open_files.h"
#include "storage/records/record_files.h"

namespace loom {

struct ClipHeader {
    /// Together these two tell one clip from every other.
    uint32_t time = 0;
    uint32_t ticks = 0;
    bool hasBranchingIcon = false;  ///< At its top level.
    uint32_t courseHash = 0;        ///< Of the course that was open.
    bool fromLockedObject = false;

    /// For a clip that is being written.
    static ClipHeader now();
    friend bool operator==(const ClipHeader&, const ClipHeader&) = default;
};

/// A user variable by its number and that of the icon that defines it, which is 0 for one of the whole file.
struct ClipVariable {
    uint16_t number = 0;
    uint16_t owner = 0;

    friend auto operator<=>(ClipVariable, ClipVariable) = default;
};

using NumberMap = std::map<uint16_t, uint16_t>;

/// 0 for a number that the map lacks.
inline uint16_t mappedNumber(const NumberMap& map, uint16_t number) {
    const auto found = map.find(number);
    return found != map.end() ? found->second : 0;
}

struct ClipTables {
    ClipHeader header;
    NumberMap sourceOfIcon;  ///< From the clip's numbers; the other two lead to them.
    std::map<ClipVariable, ClipVariable> variables;
    NumberMap styles;
    NumberMap functions;  ///< Loaded functions, from the source's numbers to the clip's.
};

/// Holds `kClipFile` open, which only one clip can be at a time.
class ClipFile {
public:
    ClipFile() = default;
    ClipFile(const ClipFile&) = delete;
    ClipFile& operator=(const ClipFile&) = delete;
    ~ClipFile() { close(); }

    /// A reference to memory is an image for the clipboard; any other is a model.
    Error create(const FileRef& ref);
    /// Stores the tables and closes the file, which is only then complete.
    Error finish(const ClipTables& tables);

    /// For reading. `ForeignVersion` when its tables are another version's.
    Result<ClipTables> open(const FileRef& ref);
    /// Libraries that only the clip named leave the table of libraries again.
    void close();

private:
    bool isOpen_ = false;
    std::optional<OpenFileTableCopy> librariesBefore_;
};

}  // namespace loom
