#include "mapwin/clipboard/tree_copier.h"

#include "components/media/media_link.h"
#include "core/files/file_ref_disk.h"
#include "core/time/wait_cursor.h"
#include "mapwin/map/selection.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/back_references.h"
#include "storage/references/reference_walk.h"
#include "storage/slots/file_slot.h"
#include "text/search/word_index.h"

namespace loom {
namespace {

bool applyReferencesOf(std::span<const IconId> icons, bool held) {
    ReferenceList all;
    bool complete = true;
    for (const IconId icon : icons) {
        iconSetInfo(icon, sel::kMayHoldReferences, true);
        const std::optional<ReferenceList> entries = iconCollectReferences(icon);
        complete &= entries.has_value();
        if (entries) all.insert(all.end(), entries->begin(), entries->end());
    }
    for (ReferenceEntry& entry : all) entry.count = held ? entry.count : 0;
    return bkrefApplyBatch(all) && complete;
}

/// A linked file that a path names from the course's folder is named in a clip by its whole path, and where
/// the clip is pasted from that course's folder again when it lies in its tree. So the copies name the files
/// of the originals also in a course of another folder, and the copies of a course's own icons keep their
/// short paths.
void rebaseMediaLinks(IconId original, IconId copy) {
    const bool intoClip = copy.file() == kClipFile;
    if (!intoClip && original.file() != kClipFile) return;
    // A library's icon keeps its own links; a copy that stands for one has none of its own.
    if (libResolveIcon(copy) != copy) return;
    for (const PropertyTag tag : iconMediaLinkTags(copy)) {
        MediaLink link(copy, tag);
        if (!link.isFixedName() || link.isUrl()) continue;
        const std::optional<FileRef> file = link.file();
        if (!file) continue;
        FileRef named = *file;
        if (intoClip) {
            if (fileRefIsAbsolute(named) || fileIsUntitled(kCourseFile)) continue;
            named = fileRefFromPath(fileRefGetAbsolutePath(named));
        } else {
            if (!fileRefIsAbsolute(named)) continue;
            named = courseRelativeRef(named, copy.file());
        }
        if (fileRefGetPath(named) != fileRefGetPath(*file)) (void)link.storeFile(named);
    }
}

}  // namespace

Result<IconId> TreeCopier::copyTree(IconId original, const MapPlace& place) {
    size_t next = copies_.size();
    const Result<IconId> top = copyOne(original, place, {});
    // The list of copies is also the queue of those whose children are still to come.
    for (; top && next < copies_.size(); ++next) {
        if (const Error error = copyChildren(copies_[next]); failed(error)) return error;
    }
    return top;
}

Error TreeCopier::copyChildren(CopiedIcon parent) {
    for (const ChildList list : kChildLists) {
        IconId previous;
        for (const IconId child : iconChildren(parent.original, list)) {
            if (!takesChild(child)) continue;
            const Result<IconId> copy = copyOne(child, {parent.copy, list, 1}, previous);
            if (!copy) return copy.error();
            previous = *copy;
        }
    }
    return Error::None;
}

Result<IconId> TreeCopier::copyOne(IconId original, const MapPlace& place, IconId sibling) {
    waitCursorTick();
    IconId copy = iconCreate(place.map.file(), iconType(original), {}, wantedNumber(original));
    if (!copy) copy = iconCreate(place.map.file(), iconType(original));
    if (!copy) return Error::TooManyIcons;
    sibling ? iconLinkAfter(copy, sibling) : iconLinkAt(copy, place.map, place.list, place.position);
    copies_.push_back({original, copy});
    if (const Error error = iconCopyTo(original, copy, what_); failed(error)) return error;
    rebaseMediaLinks(original, copy);
    // Another file may ignore other words than those that the copied word list left out.
    if (copy.file() != original.file()) wordIndexRebuildIcon(copy);
    return copy;
}

void TreeCopier::discard() {
    for (; !copies_.empty(); copies_.pop_back()) iconDeleteWithLink(copies_.back().copy);
}

void iconDeleteWithLink(IconId icon) {
    mapSetSelected(icon, false);
    if (const LinkNumber link = iconLinkIndex(icon)) libLinkAddUse(icon.file(), link, -1, UnusedLink::Remove);
    iconUnlink(icon);
    iconDelete(icon);
}

bool bkrefRemoveIcons(std::span<const IconId> icons) { return applyReferencesOf(icons, false); }
bool bkrefAddIcons(std::span<const IconId> icons) { return applyReferencesOf(icons, true); }

}  // namespace loom
