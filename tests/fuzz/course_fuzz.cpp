// The input is a course file. Opening it, looking at all its icons, editing and saving them is safe
// whatever it holds, and what was saved opens again.

#include <cstdlib>

#include "core/memory.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/link_resolve.h"
#include "storage/libraries/relink.h"
#include "storage/references/back_references.h"
#include "storage/slots/slot_files.h"

using namespace loom;

namespace {

// Opens the input from memory, relinks it, inspects each icon, edits the first few, then saves and
// reopens the same file reference. Input that does not open, or a course that does not save, ends
// the run quietly. After a successful save, a failed reopening or a different number of icons
// aborts.
void inspect(IconId icon) {
    iconQualifiedTitle(icon);
    iconGetLinkName(icon);
    iconGetKeywords(icon);
    iconGetResponseRect(icon);
    iconSizeEstimate(icon);
    iconCollectReferences(icon);
    bkrefCountReferrers(IconReference::toIcon(icon));
}

/// These take time in proportion to the whole file.
void edit(IconId icon) {
    iconPathTitle(icon);
    iconNextInFlow(icon);
    iconFindByTitle(kCourseFile, iconGetTitle(icon));
    iconSetTitle(icon, titleMakeUnique(kCourseFile, iconGetTitle(icon)));
    // The copy is deleted again below, so of these edits only the new title is meant to stay.
    const IconId copy = iconCreate(kCourseFile, IconType::Map);
    (void)iconCopyTo(icon, copy, IconCopy::Everything);
    iconDelete(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kEditedIcons = 12;
    memInitBudget();
    rmInit();
    openFileTableInit();
    const FileRef file = fileRefNewMemory(Bytes(data, data + size));
    if (failed(fileOpenWithSignature(kCourseFile, file, true, FileSignature::Course))) return 0;

    libRelinkAll(kCourseFile, {.openLibraries = false, .askUser = false});
    // The list is taken before the edits, so the icons that edit creates and deletes do not
    // disturb the loops over it.
    const std::vector<IconId> icons = iconsOfFile(kCourseFile);
    for (IconId icon : icons) inspect(icon);
    if (iconSubtree(topIcon(kCourseFile)).size() != iconSubtreeBottomUp(topIcon(kCourseFile)).size())
        std::abort();
    // The cap keeps a file with many icons from multiplying whole-file work by its icon count.
    for (size_t i = 0; i < std::min(icons.size(), kEditedIcons); ++i) edit(icons[i]);
    bkrefRebuildFile(kCourseFile);

    // What a save keeps comes back whole.
    const size_t kept = iconsOfFile(kCourseFile).size();
    // The input's length picks the compaction: 7 bytes give 7 % 3 = 1.
    const bool saved = !failed(fileSlotSave(kCourseFile, Compaction(size % 3)));
    (void)fileSlotClose(kCourseFile);
    if (!saved) return 0;
    if (failed(fileOpenWithSignature(kCourseFile, file, false, FileSignature::Course))) std::abort();
    if (iconsOfFile(kCourseFile).size() != kept) std::abort();
    for (IconId icon : iconsOfFile(kCourseFile)) inspect(icon);
    (void)fileSlotClose(kCourseFile);
    return 0;
}
