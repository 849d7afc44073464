#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/memory.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/link_names.h"
#include "storage/libraries/open_files.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/slot_files.h"
#include "support/temp_folder.h"

namespace loom {

/// Starts storage with a fresh, empty course in `kCourseFile`, in a temporary folder, for as long as it
/// lives. It needs no windows, and the course has none of the author's defaults.
///
///     TestCourse course;
///     const IconId quiz = course.add(IconType::Interaction, "Quiz");
///     course.attach(quiz, AttachKind::Button, IconType::Map, "Yes");
///
/// A step that fails throws, which fails the test.
class TestCourse {
public:
    static constexpr IconId kTop = topIcon(kCourseFile);

    TestCourse();
    TestCourse(const TestCourse&) = delete;
    TestCourse& operator=(const TestCourse&) = delete;
    ~TestCourse();

    /// A new icon at the end of the main flowline, or of a list of any open file's icon.
    static IconId add(IconType type, std::string_view title = {}) { return addTo(kTop, type, title); }
    static IconId addTo(IconId parent, IconType type, std::string_view title = {},
                        ChildList list = ChildList::Main);
    /// The same for a response, a path or a media branch.
    static IconId attach(IconId parent, AttachKind kind, IconType type = IconType::Map,
                         std::string_view title = {});

    /// A new, open library beside the course. Its icons go under `libraryRoot(fileKey(index))`.
    LibraryIndex addLibrary(std::string_view name) { return addLibraryAt(folder_.ref(name)); }
    static LibraryIndex addLibraryAt(const FileRef& file);
    /// A new icon on the main flowline that is linked to an icon of a library.
    static IconId addLinked(IconId libraryIcon);

    void save();
    /// Saves the course, closes it and opens it again.
    void reopen();

    const TempFolder& folder() const { return folder_; }
    FileRef ref() const { return folder_.ref("course.c6p"); }

    /// The titles below an icon, with the children of each in brackets: "Intro Quiz(Yes No)". The lists of a
    /// Framework are parted by '|'.
    static std::string outline(IconId parent = kTop);

private:
    static void require(Error error, const std::string& step) {
        if (failed(error))
            throw std::runtime_error(step + " failed with error " + std::to_string(raw(error)));
    }

    static void closeEverything() {
        for (int slot = raw(kCourseFile); slot <= raw(kLastFile); ++slot) fileSlotFree(FileIndex(slot));
        fileTableFree();
        rmCloseAll();
    }

    TempFolder folder_;
};

inline TestCourse::TestCourse() {
    closeEverything();
    memInitBudget();
    rmInit();
    require(fileCreateWithSignature(kCourseFile, ref(), FileSignature::Course), "Creating the course");
    fileSetTemporary(kCourseFile, false);
}

inline TestCourse::~TestCourse() { closeEverything(); }

inline IconId TestCourse::addTo(IconId parent, IconType type, std::string_view title, ChildList list) {
    const IconId icon = iconCreate(parent.file(), type, title);
    require(icon ? Error::None : Error::TooManyIcons, "Creating an icon");
    iconLinkLast(icon, parent, list);
    return icon;
}

inline IconId TestCourse::attach(IconId parent, AttachKind kind, IconType type, std::string_view title) {
    const IconId icon = addTo(parent, type, title);
    iconSetAttachKind(icon, kind);
    return icon;
}

inline LibraryIndex TestCourse::addLibraryAt(const FileRef& file) {
    const LibraryIndex index = fileEntryAdd();
    const FileIndex slot = fileRecord(index)->slot = librarySlotFor(index);
    require(fileCreateWithSignature(slot, file, FileSignature::Library), "Creating a library");
    fileSetTemporary(slot, false);
    fileSetPath(index, file, true);
    return index;
}

inline IconId TestCourse::addLinked(IconId libraryIcon) {
    if (iconGetLinkName(libraryIcon).empty()) iconSetLinkName(libraryIcon, iconGetTitle(libraryIcon));
    const IconId icon = add(iconType(libraryIcon), iconGetTitle(libraryIcon));
    iconSetLinkIndex(icon, libLinkAdd(kCourseFile, {fileFindIndex(libraryIcon.file()), libraryIcon.number(),
                                                    iconType(icon), iconGetLinkName(libraryIcon), true}));
    return icon;
}

inline void TestCourse::save() {
    require(fileSlotSave(kCourseFile), "Saving");
    fileSetModified(kCourseFile, false);
}

inline void TestCourse::reopen() {
    save();
    require(fileSlotClose(kCourseFile), "Closing");
    require(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), "Opening");
}

inline std::string TestCourse::outline(IconId parent) {
    std::string text;
    for (ChildList list : kChildLists) {
        if (list != ChildList::Main && iconType(parent) == IconType::Framework) text += '|';
        for (IconId child : iconChildren(parent, list)) {
            if (child != iconFirstChild(parent, list)) text += ' ';
            const std::string below = outline(child);
            text += iconGetTitle(child) + (below.empty() ? "" : '(' + below + ')');
        }
    }
    return text;
}

}  // namespace loom
